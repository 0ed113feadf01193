// The HTML resource guard on arbitrary input. The first byte picks what the rest is: the bytes of an image
// (decoded through the guard's frame and budget checks), the name of a resource (a URL or path the guard
// resolves and refuses or reads), or a page of HTML laid out by a document whose every resource goes
// through the guard.
#include "gtextresources.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

class GuardedDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return GTextResources::load(type, name, baseUrl(), this);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    switch (data[0] % 3) {
        case 0: {
            const QUrl url("data:image/x;base64," + QString::fromLatin1(rest.toBase64()));
            const QImage image = GTextResources::load(QTextDocument::ImageResource, url).value<QImage>();
            if (image.isNull() ||
                static_cast<qint64>(image.width()) * image.height() > GTextResources::MAX_IMAGE_PIXELS) {
                abort();  // the guard answers an image, and never a larger one than it allows
            }
            break;
        }
        case 1: {
            const QUrl name(QString::fromUtf8(rest), QUrl::TolerantMode);
            for (int type : {int(QTextDocument::ImageResource), int(QTextDocument::StyleSheetResource),
                             int(QTextDocument::HtmlResource)}) {
                if (GTextResources::load(type, name, QUrl("file:///tmp/")).isNull()) {
                    abort();  // a null answer would let the toolkit read the resource itself
                }
            }
            break;
        }
        default: {
            GuardedDocument document;
            document.setHtml(QString::fromUtf8(rest));
            document.size();
            if (GTextResources::imagePixelsHeldBy(&document) > GTextResources::MAX_DOCUMENT_IMAGE_PIXELS) {
                abort();
            }
            break;
        }
    }
    return 0;
}
