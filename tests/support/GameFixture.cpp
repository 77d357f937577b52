/*
 * Loads a throwaway game on the folder, answering any name prompt with "Dopo", and returns the
 * failure message alone or both record labels.
 */
#include "GameFixture.h"

#include "app/EventDelivery.h"

QStringList GameFixture::shownAtStart(const QString &folder)
{
    FakeToolkit toolkit;
    ScriptedRandom random;
    RecordingSound sound;
    Tavola tavola(toolkit, random, sound, [&folder] { return folder; });
    toolkit.nameToType = QStringLiteral("Dopo");
    deliverEvent(toolkit, [&] { tavola.Form_Load(); });
    if (!toolkit.failure.isEmpty())
        return {toolkit.failure};
    return {toolkit.GetLabelText(Control::lblpunti), toolkit.GetLabelText(Control::lblnome)};
}
