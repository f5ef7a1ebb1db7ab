#pragma once
// Where a printed image goes on the page: the arithmetic of printing an
// image at one of the print scales, in device pixels of the printer, with
// nothing of the printer itself.
//
// At full scale the picture fills the printable width and keeps its
// proportions on the printer's (possibly unequal) resolutions; the scale
// (numerator, denominator) shrinks both sides. The margin around the
// picture and its outline grow with the size of one printed image pixel,
// so the printed page looks like the window.

#include <cstdint>

struct CPrintRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0; // exclusive

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CPrintRect&) const = default;
};

struct CImagePrintLayout {
    int printedWidth = 0;
    int printedHeight = 0;
    int kx = 1; // device pixels per image pixel, at least 1
    int ky = 1;
    CPrintRect image; // the picture, stretched into it
    CPrintRect frame; // the outline's centre line, drawn kx wide
    int penWidth = 1;
};

// The layout for an image of width x height pixels printed at scale
// numerator / denominator on a printable width of `printableWidth` device
// pixels at dpiX x dpiY. False (and nothing to print) when any of them is
// not positive or the result does not fit the page's coordinates.
bool ComputeImagePrintLayout(int printableWidth, int dpiX, int dpiY, int width, int height, int numerator,
                             int denominator, CImagePrintLayout& layout);
