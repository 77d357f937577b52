#pragma once

// How a control of the design takes its size as its text changes. Every
// control stays within its bounds: the client area unless its design gives
// other bounds.
enum class Sizing {
    // Keeps its designed place and size.
    Fixed,
    // Keeps its designed top-left corner and takes the size its one-line
    // text needs.
    FitsText,
    // Keeps its designed top-left corner and shows each line of its text.
    Lines,
    // Centred on its designed place, it widens about its centre, then wraps
    // its text, then draws it smaller.
    WrapsAboutCentre,
};
