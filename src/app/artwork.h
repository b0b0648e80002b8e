#pragma once

#include <QImage>

namespace qz {

// The program's artwork, drawn rather than decoded: a power mark with a clock hand, sharp at
// any size.

// The program icon: the mark on a rounded blue tile, side pixels square.
QImage programIcon(int side);
// The title bar's logo: the mark alone on a transparent square, side pixels square.
QImage logoImage(int side);

// The window's icon and the title bar's logo at the sizes the window shows, as the build drew
// them into the program's resources: the window takes their pixels as they are stored,
// without painting or converting them at every start. Drawn here where they are missing.
inline constexpr int kWindowIconSide = 256;
inline constexpr int kTitleLogoSide = 96;
// Straight (not premultiplied) alpha: the form the window system's icon property wants.
inline constexpr QImage::Format kWindowIconFormat = QImage::Format_ARGB32;
// Premultiplied: the form the painter draws from fastest.
inline constexpr QImage::Format kTitleLogoFormat = QImage::Format_ARGB32_Premultiplied;
QImage windowIcon();
QImage titleLogo();

} // namespace qz
