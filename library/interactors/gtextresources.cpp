#include "gtextresources.h"

#include "regularfiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTextDocument>

namespace {

// The toolkit's own icon for an image it could not load, so a refused image looks like a missing one.
QImage brokenImage() {
    static const QImage icon = [] {
        QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        return image;
    }();
    return icon;
}

std::optional<QByteArray> withinCap(QByteArray bytes) {
    if (bytes.size() > GTextResources::MAX_RESOURCE_BYTES) {
        return std::nullopt;
    }
    if (bytes.isNull()) {
        bytes = QByteArray("");  // null would count as "not loaded" to the toolkit
    }
    return bytes;
}

std::optional<QByteArray> readCompiledResource(const QString& path) {
    QFile file(path);  // a path starting with ":" names the compiled-in resources only
    if (!file.open(QIODevice::ReadOnly) || file.size() > GTextResources::MAX_RESOURCE_BYTES) {
        return std::nullopt;
    }
    return withinCap(file.read(GTextResources::MAX_RESOURCE_BYTES + 1));
}

// Only a regular file within the cap: a FIFO would block the open, a device never ends.
std::optional<QByteArray> readRegularFile(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    veltramlib::files::ReadRules rules;
    rules.sizeLimit = GTextResources::MAX_RESOURCE_BYTES;
    std::string text;
    std::string problem;
    if (!veltramlib::files::readRegularFile(QFile::encodeName(path).toStdString(), rules, text, problem)) {
        return std::nullopt;
    }
    return withinCap(QByteArray::fromStdString(text));
}

// "data:[<media type>][;base64],<data>": the payload is already in memory with the HTML; only its decoded
// size is capped.
std::optional<QByteArray> decodeDataUrl(const QUrl& url) {
    const QByteArray encoded = url.toEncoded(QUrl::RemoveFragment);
    const int colon = encoded.indexOf(':');
    const int comma = encoded.indexOf(',', colon + 1);
    if (colon < 0 || comma < 0) {
        return std::nullopt;
    }
    const QByteArray header = encoded.mid(colon + 1, comma - colon - 1).toLower();
    QByteArray payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
    if (header.endsWith(";base64")) {
        payload = QByteArray::fromBase64(payload);
    }
    return withinCap(payload);
}

// Decoded only when the header announces a size within the pixel cap: a small compressed file can claim
// an image of gigabytes.
QImage decodeImage(const std::optional<QByteArray>& bytes) {
    if (!bytes || bytes->isEmpty()) {
        return brokenImage();
    }
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() ||
        static_cast<qint64>(size.width()) * size.height() > GTextResources::MAX_IMAGE_PIXELS) {
        return brokenImage();
    }
    const QImage image = reader.read();
    return image.isNull() ? brokenImage() : image;
}

}  // namespace

std::optional<QByteArray> GTextResources::readAllowed(const QUrl& name, const QUrl& baseUrl) {
    const QString text = name.toString();
    if (text.startsWith(QLatin1String(":/"))) {
        return readCompiledResource(text);
    }
    QUrl url = name;
    if (url.isRelative() && !baseUrl.isEmpty()) {
        url = baseUrl.resolved(url);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc")) {
        return readCompiledResource(QLatin1Char(':') + url.path());
    }
    if (scheme == QLatin1String("data")) {
        return decodeDataUrl(url);
    }
    if (scheme == QLatin1String("file")) {
        return readRegularFile(url.toLocalFile());
    }
    if (scheme.isEmpty()) {
        return readRegularFile(url.path());
    }
    return std::nullopt;  // remote and unknown schemes
}

QVariant GTextResources::load(int type, const QUrl& name, const QUrl& baseUrl) {
    const std::optional<QByteArray> bytes = readAllowed(name, baseUrl);
    switch (type) {
        case QTextDocument::ImageResource:
            return decodeImage(bytes);
        case QTextDocument::StyleSheetResource: {
            const QString text = bytes ? QString::fromUtf8(*bytes) : QString();
            return text.isNull() ? QString(QLatin1String("")) : text;
        }
        default:
            return bytes ? *bytes : QByteArray("");
    }
}
