/*
 * Holds the window's design as a table built once on first use and handed out by reference. Each
 * entry names its control by a variant of the game-reached Control and the FixedLabel enum. Places
 * and bounds are kept in twips and turned into pixels only when asked, by integer division by 15.
 * DesignFace turns a family, point size and style into a QFont, and each ControlDesign resolves
 * its object name, its reachable Control and its first text from whichever alternative its id
 * holds.
 */
#include "ui/ControlDesign.h"

#include "contracts/DesignText.h"

using namespace Qt::StringLiterals;

namespace {

const QColor yellow(255, 255, 0);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor cyan(0, 255, 255);
const QColor silver(192, 192, 192);

// Sizes stay fractional where the design gives them so, and font() passes them unrounded to
// setPointSizeF.
const DesignFace arial48{u"Arial"_s, 48};
const DesignFace arial48Bold{u"Arial"_s, 48, true};
const DesignFace arial24{u"Arial"_s, 24};
const DesignFace arial24Bold{u"Arial"_s, 24, true};
const DesignFace arial20{u"Arial"_s, 20.25};
const DesignFace arial20Bold{u"Arial"_s, 20.25, true};
const DesignFace timesBold36{u"Times New Roman"_s, 36, true};
const DesignFace sansSerif9{u"MS Sans Serif"_s, 9.75};
const DesignFace sansSerifBold8{u"MS Sans Serif"_s, 8.25, true};
const DesignFace sansSerifBoldItalic24{u"MS Sans Serif"_s, 24, true, true};
const DesignFace arialBlackBold12{u"Arial Black"_s, 12, true};

// Builds the table in the reading order its header promises, each heading just before what it
// heads. A followsPrevious entry is kept clear of the entry just before it on its row, so
// reordering the problem row would set a control beside the wrong neighbour.
QList<ControlDesign> designedControls()
{
    using Kind = ControlDesign::Kind;
    // Fields left out of an entry keep their defaults: a label, Sizing::Fixed, left aligned, no
    // border and an invalid background colour, so the picture behind shows through. lblnome's
    // bounds of {3000, 6720, 4620, 5490} twips end at 7620, 60 twips short of the 7680 where con
    // punti starts, and its foot at 12210 twips is also lblpunti's. Both lblMessage and lblpunti
    // stop at 14640 twips, which is 976 pixels.
    return {
        // The problem row: each piece keeps its designed place unless the one
        // before it has grown into it, and then moves right just enough.
        {.id = Control::lblNum1,
         .twips = {960, 0, 345, 1185},
         .face = arial48Bold,
         .foreground = blue,
         .background = yellow,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter},
        {.id = FixedLabel::Label2,
         .text = u"X"_s,
         .twips = {2640, 0, 615, 975},
         .face = arial48,
         .foreground = yellow,
         .alignment = Qt::AlignHCenter,
         .followsPrevious = true},
        {.id = Control::lblNum2,
         .twips = {5280, 0, 345, 1185},
         .face = arial48Bold,
         .foreground = blue,
         .background = yellow,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter,
         .followsPrevious = true},
        {.id = FixedLabel::Label4,
         .text = u"="_s,
         .twips = {6960, 0, 615, 975},
         .face = arial48Bold,
         .foreground = yellow,
         .alignment = Qt::AlignHCenter,
         .followsPrevious = true},
        {.id = Control::txtAnswer,
         .kind = Kind::Box,
         .twips = {7800, 0, 5295, 1200},
         .face = arial48Bold,
         .foreground = blue,
         .background = yellow,
         .toolTip = u"Inserisci il risultato e  premi il tasto  Invio"_s,
         .followsPrevious = true},

        // The clock, and the feedback line beside it, which may grow into the
        // area from the clock to the window's edge, down to the headings.
        {.id = FixedLabel::Label11,
         .text = u"Tempo restante"_s,
         .twips = {0, 1320, 1575, 375},
         .face = sansSerif9,
         .foreground = yellow},
        {.id = Control::lblconto,
         .twips = {0, 2280, 1575, 495},
         .face = arialBlackBold12,
         .foreground = yellow,
         .border = true},
        {.id = Control::lblMessage,
         .twips = {1680, 2040, 6615, 615},
         .face = sansSerifBoldItalic24,
         .foreground = red,
         .sizing = Sizing::WrapsAboutCentre,
         .boundsTwips = {1620, 2040, 13020, 1320},
         .alignment = Qt::AlignHCenter,
         .squarePointer = true},

        // The counts, each under its heading.
        {.id = FixedLabel::Label6,
         .text = u"Risposte esatte"_s,
         .twips = {60, 3360, 2925, 540},
         .face = arial20,
         .foreground = cyan,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter},
        {.id = Control::lblScore,
         .twips = {1080, 4080, 555, 885},
         .face = timesBold36,
         .foreground = cyan,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter,
         .toolTip = u"Questo è il tuo punteggio. Forza con il  record"_s},
        {.id = FixedLabel::Label1,
         .text = u"Risposte errate"_s,
         .twips = {3960, 3360, 2850, 540},
         .face = arial20,
         .foreground = red,
         .border = true,
         .sizing = Sizing::FitsText},
        {.id = Control::lblScore1,
         .twips = {5160, 4080, 540, 885},
         .face = timesBold36,
         .foreground = red,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter},
        {.id = FixedLabel::Label3,
         .text = u"Risposte totali"_s,
         .twips = {7440, 3360, 2655, 540},
         .face = arial20,
         .foreground = blue,
         .border = true,
         .sizing = Sizing::FitsText},
        {.id = Control::lblScore2,
         .twips = {8520, 4080, 555, 885},
         .face = timesBold36,
         .foreground = blue,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter},

        // The player and the buttons.
        {.id = FixedLabel::Label14,
         .text = u"Sfidante"_s,
         .twips = {120, 5520, 1575, 540},
         .face = arial20,
         .foreground = cyan,
         .border = true,
         .sizing = Sizing::FitsText,
         .alignment = Qt::AlignHCenter},
        {.id = Control::lblnome1,
         .twips = {120, 6240, 180, 540},
         .face = arial20Bold,
         .foreground = cyan,
         .border = true,
         .sizing = Sizing::FitsText},
        {.id = Control::cmdNext,
         .kind = Kind::Button,
         .twips = {1800, 5160, 2055, 1095},
         .face = sansSerifBold8,
         .background = silver,
         .toolTip = u"Go"_s,
         .squarePointer = true},
        {.id = Control::cmdExit,
         .kind = Kind::Button,
         .twips = {7680, 5160, 2055, 1095},
         .face = sansSerifBold8,
         .background = silver,
         .toolTip = u"Ti prego resta ancora, forse riuscirai a farmi uscire "_s},

        // The record line. The holder's name may grow up to "con punti", the
        // score to the window's edge, both down to the window's foot, a line of
        // the record files to each line of text.
        {.id = FixedLabel::Label12,
         .text = u"Il record  è di "_s,
         .twips = {0, 6720, 3375, 615},
         .face = arial24,
         .foreground = yellow},
        {.id = Control::lblnome,
         .twips = {3000, 6720, 1260, 555},
         .face = arial24Bold,
         .foreground = yellow,
         .sizing = Sizing::Lines,
         .boundsTwips = {3000, 6720, 4620, 5490}},
        {.id = FixedLabel::Label13,
         .text = u"con punti"_s,
         .twips = {7680, 6840, 1935, 540},
         .face = arial24,
         .foreground = yellow,
         .sizing = Sizing::FitsText},
        {.id = Control::lblpunti,
         .twips = {9960, 6840, 270, 540},
         .face = arial24,
         .foreground = yellow,
         .sizing = Sizing::Lines,
         .boundsTwips = {9960, 6840, 4680, 5370}},
    };
}

} // namespace

QFont DesignFace::font() const
{
    QFont face(family);
    face.setPointSizeF(points);
    face.setBold(bold);
    face.setItalic(italic);
    return face;
}

// std::visit calls the controlName overload for whichever alternative id holds, so Control and
// FixedLabel each need an overload.
QString ControlDesign::name() const
{
    return std::visit([](auto named) { return controlName(named); }, id);
}

std::optional<Control> ControlDesign::control() const
{
    // get_if yields null when id holds a FixedLabel, which the game logic never reaches.
    if (const Control *named = std::get_if<Control>(&id))
        return *named;
    return std::nullopt;
}

QString ControlDesign::designedText() const
{
    const std::optional<Control> reached = control();
    // Reached controls take their first text from designText, so their text field is ignored;
    // fixed labels show the text field, which is empty when the entry sets none.
    return reached ? designText(*reached) : text;
}

QRect ControlDesign::place() const
{
    // For lblNum1, {960, 0, 345, 1185} twips becomes {64, 0, 23, 79} pixels.
    return fromTwips(twips);
}

QRect ControlDesign::bounds(const QRect &clientArea) const
{
    // A default QRect is null, so entries that set no boundsTwips take the caller's client area.
    // lblMessage's {1620, 2040, 13020, 1320} twips gives {108, 136, 868, 88} pixels.
    return boundsTwips.isNull() ? clientArea : fromTwips(boundsTwips);
}

const QList<ControlDesign> &controlDesigns()
{
    // A function-local static is built on the first call only and initialised once even when
    // several threads call together; the reference stays valid until the program exits.
    static const QList<ControlDesign> designs = designedControls();
    return designs;
}

QRect fromTwips(const QRect &twips)
{
    constexpr int twipsPerPixel = 15;
    // Integer division truncates, so a value that is not a multiple of 15, such as 1190, loses its
    // remainder and becomes 79. Every value in the table is a multiple of 15.
    return {twips.x() / twipsPerPixel, twips.y() / twipsPerPixel, twips.width() / twipsPerPixel,
            twips.height() / twipsPerPixel};
}
