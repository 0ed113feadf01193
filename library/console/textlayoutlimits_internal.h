#pragma once
// How much text the toolkit's text layout takes in one change and in all before it misbehaves, for the
// console's window and the comparison window, which fill their text areas themselves. Library sources of
// the console only.

#include <QTextDocument>
#include <QtGlobal>

namespace veltramlib {
namespace textlayoutlimits {

// The toolkit's text layout keeps no pages, and marks that with a page height of 8,388,607 pixels: a change
// that lays out tens of thousands of pixels of new lines across that height (or a multiple of it) can make
// its page-break loop run forever. Changes of some 24,000 pixels went across it, and its multiples up to the
// toolkit's limit of 33 million pixels, every time they were measured, so long texts go in in edit blocks of
// at most this estimated height.
constexpr qreal EDIT_BLOCK_PIXELS = 16384;

// The height of text a window's area holds. Past about 33.4 million pixels the toolkit's layout of any
// further change never ends, and well before it (above some 20 million) the scroll bar's range is lost, so
// the view can no longer reach the end: an area stops taking text at this height and says so in a line.
constexpr qreal AREA_FULL_PIXELS = 16000000;

// True once the document, laid out as every ended edit block is, is as tall as an area holds.
inline bool isFull(const QTextDocument* document) {
    return document->size().height() >= AREA_FULL_PIXELS;
}

}  // namespace textlayoutlimits
}  // namespace veltramlib
