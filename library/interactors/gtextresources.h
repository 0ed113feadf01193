#pragma once
// What HTML shown anywhere in the library (text areas, browser panes, labels, dialog messages) may load for
// its images and style sheets: the compiled-in resources (":/..." and "qrc:"), "data:" URLs, and regular
// files no larger than MAX_RESOURCE_BYTES (a file URL or a plain path, relative ones against the document's
// base URL or else the working folder). Anything else is refused: devices such as /dev/zero, FIFOs and
// sockets, oversized files, remote URLs. A page can neither read the process out of memory nor block the
// GUI thread on a file that never ends.
//
// Images are held to two limits, both checked before anything is decoded. One image may not decode to more
// than MAX_IMAGE_PIXELS: every frame a file holds is measured as the decoder will lay it out (a GIF's frames
// are drawn on its whole logical screen, an icon file's entries carry images of their own sizes), not as
// its header claims. And the images one document holds at a time may not take more than
// MAX_DOCUMENT_IMAGE_PIXELS together: an image counts for as long as any copy of it lives, so a document
// that is cleared or refilled gets its share back. A refused image shows as the toolkit's broken-image icon.
//
// A toolkit text widget hands every resource request of its document to this guard:
//
//   QVariant loadResource(int type, const QUrl& name) override {
//       return GTextResources::load(type, name, document()->baseUrl(), document());
//   }
//
// The answer is never a null variant, and an image request always gets an image: on a null answer the
// toolkit's document falls back to opening the file itself, and its image painter to loading the named file
// directly, both without any of these limits. A toolkit label has no such hook: routeLabel gives it one.

#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

class QLabel;
class QTextDocument;

class GTextResources {
public:
    static constexpr qint64 MAX_RESOURCE_BYTES = 16 * 1024 * 1024;
    static constexpr qint64 MAX_IMAGE_PIXELS = 32 * 1024 * 1024;
    static constexpr qint64 MAX_DOCUMENT_IMAGE_PIXELS = 64 * 1024 * 1024;

    // The resource of the toolkit document's resource type (QTextDocument::ResourceType) for the name: an
    // image (QImage) for image requests, the toolkit's broken-image icon when refused or undecodable; text
    // (QString, decoded as UTF-8) for style sheets, empty when refused; the bytes for everything else, empty
    // when refused. Images count against the document's budget; with no document, against none but their
    // own cap.
    static QVariant load(int type, const QUrl& name, const QUrl& baseUrl = QUrl(),
                         const QTextDocument* document = nullptr);

    // The bytes the guard lets the name load, or nothing when it refuses them.
    static std::optional<QByteArray> readAllowed(const QUrl& name, const QUrl& baseUrl = QUrl());

    // The pixels of the images decoded for the document that are still alive.
    static qint64 imagePixelsHeldBy(const QTextDocument* document);

    // Makes the label's rich text load its resources through the guard, with a budget of its own. The
    // toolkit label makes a new document whenever its text turns from plain to rich, so call this after
    // every change of the label's text, before the label is laid out or shown. GUI thread only.
    static void routeLabel(QLabel* label);

    // The tooltip text to hand the toolkit, which lays a rich tooltip out where no hook reaches: plain text
    // as it is; rich text with its style sheets loaded through the guard and each image it shows (an image
    // element or a background) inline as the bytes the guard lets it load, or else as the broken-image icon,
    // so that showing it reads no file. Rich text that loads nothing comes back as it is. GUI thread only.
    static QString safeTooltip(const QString& text);

private:
    GTextResources() = default;  // static operations only
};
