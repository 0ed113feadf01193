#pragma once
// What HTML shown in the library's text widgets may load for its images and style sheets: the compiled-in
// resources (":/..." and "qrc:"), "data:" URLs, and regular files no larger than MAX_RESOURCE_BYTES (a file
// URL or a plain path, relative ones against the document's base URL or else the working folder). Anything
// else is refused: devices such as /dev/zero, FIFOs and sockets, oversized files, remote URLs, images whose
// pixels would take more than MAX_IMAGE_PIXELS. A page can neither read the process out of memory nor block
// the GUI thread on a file that never ends.
//
// A toolkit text widget hands every resource request of its document to this guard:
//
//   QVariant loadResource(int type, const QUrl& name) override {
//       return GTextResources::load(type, name, document()->baseUrl());
//   }
//
// The answer is never a null variant, and an image request always gets an image: on a null answer the
// toolkit's document falls back to opening the file itself, and its image painter to loading the named file
// directly, both without any of these limits.

#include <optional>

#include <QByteArray>
#include <QUrl>
#include <QVariant>

class GTextResources {
public:
    static constexpr qint64 MAX_RESOURCE_BYTES = 16 * 1024 * 1024;
    static constexpr qint64 MAX_IMAGE_PIXELS = 32 * 1024 * 1024;

    // The resource of the toolkit document's resource type (QTextDocument::ResourceType) for the name: an
    // image (QImage) for image requests, the toolkit's broken-image icon when refused or undecodable; text
    // (QString, decoded as UTF-8) for style sheets, empty when refused; the bytes for everything else, empty
    // when refused.
    static QVariant load(int type, const QUrl& name, const QUrl& baseUrl = QUrl());

    // The bytes the guard lets the name load, or nothing when it refuses them.
    static std::optional<QByteArray> readAllowed(const QUrl& name, const QUrl& baseUrl = QUrl());

private:
    GTextResources() = default;  // static operations only
};
