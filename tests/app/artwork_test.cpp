// The window's icon and logo come from the pixels the build drew into the program: the same
// pixels the artwork draws now, in the form the window takes them.
#include "app/artwork.h"

#include <QResource>

#include <gtest/gtest.h>

namespace {

struct StoredArtwork {
    const char* resource;
    QImage (*stored)();
    QImage (*drawn)(int side);
    int side;
    QImage::Format format;
};

const StoredArtwork kStored[] = {
    {":/artwork/window-icon.argb", qz::windowIcon, qz::programIcon, qz::kWindowIconSide,
     qz::kWindowIconFormat},
    {":/artwork/title-logo.argb", qz::titleLogo, qz::logoImage, qz::kTitleLogoSide,
     qz::kTitleLogoFormat},
};

TEST(Artwork, StoredPixelsAreWhatTheArtworkDraws) {
    for (const StoredArtwork& a : kStored) {
        SCOPED_TRACE(a.resource);
        // Read in place: an uncompressed resource, not a drawing made because it was missing.
        const QResource resource(QString::fromLatin1(a.resource));
        ASSERT_TRUE(resource.isValid());
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
        const QImage stored = a.stored();
        EXPECT_EQ(stored.constBits(), resource.data());
        ASSERT_EQ(stored.format(), a.format);
        ASSERT_EQ(stored.size(), QSize(a.side, a.side));
        EXPECT_EQ(stored, a.drawn(a.side).convertToFormat(a.format));
    }
}

} // namespace
