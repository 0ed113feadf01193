#include "gtextresources.h"

#include "regularfiles.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
#include <QAbstractTextDocumentLayout>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// The toolkit's own icon for an image it could not load, so a refused image looks like a missing one.
const char* const BROKEN_IMAGE_NAME = ":/qt-project.org/styles/commonstyle/images/file-16.png";

QImage brokenImage() {
    static const QImage icon = [] {
        QImage image(QString::fromLatin1(BROKEN_IMAGE_NAME));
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

// ---- what one image may take ----

int colourTableBytes(char flags) {
    return (flags & 0x80) != 0 ? 3 * (2 << (flags & 0x07)) : 0;
}

// Past a chain of GIF data sub-blocks: each a length byte and that many bytes, up to an empty one.
qint64 skipSubBlocks(const QByteArray& bytes, qint64 position) {
    while (position < bytes.size()) {
        const int length = static_cast<uchar>(bytes[static_cast<int>(position)]);
        position += 1 + length;
        if (length == 0) {
            break;
        }
    }
    return position;
}

// The toolkit's GIF decoder draws every frame on one canvas, the logical screen the file's header names (or
// the first frame's extent when that is empty), whatever size the first frame says the image has. So each
// frame counts with the canvas it needs.
qint64 largestGifCanvas(const QByteArray& bytes) {
    const int headerBytes = 13;
    if (bytes.size() < headerBytes) {
        return 0;
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 screenWidth = qFromLittleEndian<quint16>(data + 6);
    const qint64 screenHeight = qFromLittleEndian<quint16>(data + 8);
    qint64 largest = screenWidth * screenHeight;
    qint64 position = headerBytes + colourTableBytes(bytes[10]);
    const int descriptorBytes = 10;
    while (position < bytes.size()) {
        const uchar block = data[position];
        if (block == 0x2c && position + descriptorBytes <= bytes.size()) {
            const uchar* frame = data + position + 1;
            const qint64 right =
                qint64(qFromLittleEndian<quint16>(frame)) + qFromLittleEndian<quint16>(frame + 4);
            const qint64 bottom =
                qint64(qFromLittleEndian<quint16>(frame + 2)) + qFromLittleEndian<quint16>(frame + 6);
            largest = std::max(largest, std::max(screenWidth, right) * std::max(screenHeight, bottom));
            // The descriptor, its colour table, the code size byte, then the image data.
            position = skipSubBlocks(
                bytes, position + descriptorBytes + colourTableBytes(static_cast<char>(frame[8])) + 1);
        } else if (block == 0x21) {
            position = skipSubBlocks(bytes, position + 2);  // an extension: its label, then its data
        } else {
            break;  // the trailer, or bytes the decoder stops at as well
        }
    }
    return largest;
}

// An icon file's directory gives each entry a size of at most 256 x 256, but the toolkit decodes the image
// the entry holds, a PNG or a bitmap, at the size that image's own header gives.
qint64 largestIconEntry(const QByteArray& bytes) {
    const int directoryBytes = 6;
    const int entryBytes = 16;
    if (bytes.size() < directoryBytes) {
        return 0;
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    const int entries = qFromLittleEndian<quint16>(data + 4);
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    qint64 largest = 0;
    for (int entry = 0; entry < entries && directoryBytes + qint64(entry + 1) * entryBytes <= size; entry++) {
        const uchar* fields = data + directoryBytes + entry * entryBytes;
        const qint64 width = fields[0] == 0 ? 256 : fields[0];
        const qint64 height = fields[1] == 0 ? 256 : fields[1];
        largest = std::max(largest, width * height);
        const qint64 offset = qFromLittleEndian<quint32>(fields + 12);
        const int pngHeaderBytes = 24;
        const int bitmapHeaderBytes = 12;
        // Sides beyond 2^31 count as 2^31, so that their product cannot overflow.
        const qint64 longestSide = qint64(1) << 31;
        if (offset + pngHeaderBytes <= size && bytes.mid(static_cast<int>(offset), 8) == pngSignature) {
            const qint64 pngWidth =
                std::min<qint64>(qFromBigEndian<quint32>(data + offset + 16), longestSide);
            const qint64 pngHeight =
                std::min<qint64>(qFromBigEndian<quint32>(data + offset + 20), longestSide);
            largest = std::max(largest, pngWidth * pngHeight);
        } else if (offset + bitmapHeaderBytes <= size) {
            // A bitmap's height counts its mask as well; both are taken at their word.
            const qint64 bitmapWidth = std::abs(qint64(qFromLittleEndian<qint32>(data + offset + 4)));
            const qint64 bitmapHeight = std::abs(qint64(qFromLittleEndian<qint32>(data + offset + 8)));
            largest = std::max(largest, bitmapWidth * bitmapHeight);
        }
    }
    return largest;
}

// The most pixels the decoder will allocate for any frame of the file: the size its reader reports, and for
// the formats whose decoder lays frames out by other sizes, those sizes as well. -1 when the reader cannot
// tell the size.
qint64 pixelsToDecode(const QByteArray& bytes, QImageReader& reader) {
    const QSize size = reader.size();
    if (!size.isValid()) {
        return -1;
    }
    qint64 pixels = static_cast<qint64>(size.width()) * size.height();
    if (bytes.startsWith("GIF8")) {
        pixels = std::max(pixels, largestGifCanvas(bytes));
    } else if (bytes.startsWith(QByteArray("\0\0\1\0", 4)) || bytes.startsWith(QByteArray("\0\0\2\0", 4))) {
        pixels = std::max(pixels, largestIconEntry(bytes));
    }
    return pixels;
}

// ---- what one document's images may take together ----

using PixelCount = std::atomic<qint64>;

// Each document's count of the pixels of its images still alive. Shared with the images themselves, which
// may outlive their document.
struct DocumentBudgets {
    QMutex mutex;
    QHash<const QObject*, std::shared_ptr<PixelCount>> byDocument;
};

DocumentBudgets& documentBudgets() {
    static auto* budgets = new DocumentBudgets;  // never destroyed: images may die during static destruction
    return *budgets;
}

std::shared_ptr<PixelCount> budgetOf(const QObject* document) {
    if (document == nullptr) {
        return std::make_shared<PixelCount>(0);
    }
    DocumentBudgets& budgets = documentBudgets();
    QMutexLocker locker(&budgets.mutex);
    std::shared_ptr<PixelCount>& budget = budgets.byDocument[document];
    if (!budget) {
        budget = std::make_shared<PixelCount>(0);
        QObject::connect(document, &QObject::destroyed, [document] {
            QMutexLocker destroyedLocker(&documentBudgets().mutex);
            documentBudgets().byDocument.remove(document);
        });
    }
    return budget;
}

bool reserve(PixelCount& inUse, qint64 pixels) {
    qint64 held = inUse.load();
    do {
        if (pixels > GTextResources::MAX_DOCUMENT_IMAGE_PIXELS - held) {
            return false;
        }
    } while (!inUse.compare_exchange_weak(held, held + pixels));
    return true;
}

// A decoded image with its pixels counted against a budget until its last copy dies.
struct CountedPixels {
    QImage decoded;
    std::shared_ptr<PixelCount> budget;
    qint64 pixels;
};

void releaseCountedPixels(void* counted) {
    auto* pixels = static_cast<CountedPixels*>(counted);
    pixels->budget->fetch_sub(pixels->pixels);
    delete pixels;
}

// The image over the decoded pixels, which it owns: the toolkit calls the cleanup once no copy is left.
QImage countedImage(QImage decoded, const std::shared_ptr<PixelCount>& budget, qint64 pixels) {
    auto* counted = new CountedPixels{std::move(decoded), budget, pixels};
    QImage& source = counted->decoded;
    QImage image(source.bits(), source.width(), source.height(), source.bytesPerLine(), source.format(),
                 releaseCountedPixels, counted);
    if (image.isNull()) {
        releaseCountedPixels(counted);
        return QImage();
    }
    image.setColorTable(source.colorTable());
    image.setDotsPerMeterX(source.dotsPerMeterX());
    image.setDotsPerMeterY(source.dotsPerMeterY());
    image.setDevicePixelRatio(source.devicePixelRatio());
    return image;
}

// The image the bytes decode to within both limits, or nothing when they do not.
std::optional<QImage> decodeWithinLimits(const std::optional<QByteArray>& bytes,
                                         const std::shared_ptr<PixelCount>& budget) {
    if (!bytes || bytes->isEmpty()) {
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const qint64 pixels = pixelsToDecode(*bytes, reader);
    if (pixels < 0 || pixels > GTextResources::MAX_IMAGE_PIXELS || !reserve(*budget, pixels)) {
        return std::nullopt;
    }
    QImage decoded = reader.read();
    const qint64 decodedPixels = static_cast<qint64>(decoded.width()) * decoded.height();
    if (decoded.isNull() || decodedPixels > pixels) {
        budget->fetch_sub(pixels);
        return std::nullopt;
    }
    budget->fetch_sub(pixels - decodedPixels);
    QImage image = countedImage(std::move(decoded), budget, decodedPixels);
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

QImage decodeImage(const std::optional<QByteArray>& bytes, const std::shared_ptr<PixelCount>& budget) {
    return decodeWithinLimits(bytes, budget).value_or(brokenImage());
}

// ---- the label's hook ----

// The toolkit document asks its parent object for resources through a method of this name and signature,
// and only where the parent answers nothing reads the file itself. A toolkit label's document belongs to
// its text control, which answers nothing; moved under this object, it asks the guard.
class LabelResources : public QObject {
    Q_OBJECT

public:
    explicit LabelResources(QLabel* label) : QObject(label) {}

    // The label keeps one document at a time: the one its text control holds now.
    void take(QTextDocument* document) { _document = document; }

    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name) {
        const QTextDocument* document = _document.data();
        return GTextResources::load(type, name, document != nullptr ? document->baseUrl() : QUrl(), document);
    }

private:
    QPointer<QTextDocument> _document;
};

// ---- tooltips ----

// The toolkit lays a rich tooltip out inside QToolTip::showText, in a label of its own that no hook reaches,
// and its document reads every name it cannot resolve as a file. So a tooltip's rich text is parsed here
// first, with this object answering for the document: style sheets through the guard, and images with the
// broken-image icon, as only their names matter until the text is rewritten. It notes every name asked for.
class TooltipResources : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name) {
        requested.append(name);
        if (type == QTextDocument::ImageResource) {
            return brokenImage();
        }
        return GTextResources::load(type, name);
    }

    QList<QUrl> requested;
};

// The name the toolkit's document looks an image's name up by.
QUrl imageUrl(QString name) {
    if (name.startsWith(QLatin1String(":/"))) {
        name.prepend(QLatin1String("qrc"));
    }
    return QUrl(name);
}

// Each image name of a tooltip turns into one the toolkit resolves without touching a file: the bytes the
// guard lets it load, inline, when they decode within the limits (all of one tooltip's images sharing one
// budget), or else the broken-image icon, which the toolkit draws from its compiled-in resources.
class TooltipImages {
public:
    QString safeName(const QString& name) {
        const auto known = _safeNames.constFind(name);
        if (known != _safeNames.constEnd()) {
            return *known;
        }
        QString safe = QString::fromLatin1(BROKEN_IMAGE_NAME);
        const std::optional<QByteArray> bytes = GTextResources::readAllowed(imageUrl(name));
        std::optional<QImage> image = decodeWithinLimits(bytes, _budget);
        if (image) {
            _held.append(*image);  // counts against the budget until the whole text is rewritten
            safe = QString::fromLatin1("data:;base64,") + QString::fromLatin1(bytes->toBase64());
        }
        _safeNames.insert(name, safe);
        _produced.insert(imageUrl(safe));  // as an image element asks for it
        _produced.insert(QUrl(safe));      // as a background asks for it
        return safe;
    }

    bool isEmpty() const { return _safeNames.isEmpty(); }

    // Whether the toolkit asking for the name would be asking for one of the safe names.
    bool isSafe(const QUrl& requested) const { return _produced.contains(requested); }

private:
    std::shared_ptr<PixelCount> _budget = std::make_shared<PixelCount>(0);
    QHash<QString, QString> _safeNames;
    QSet<QUrl> _produced;
    QList<QImage> _held;
};

QString renamedBackground(const QTextFormat& format, TooltipImages& images) {
    return images.safeName(format.stringProperty(QTextFormat::BackgroundImageUrl));
}

// Frames, tables and table cells name their background images in their formats.
void renameBackgrounds(QTextFrame* frame, TooltipImages& images) {
    QTextFrameFormat frameFormat = frame->frameFormat();
    if (frameFormat.hasProperty(QTextFormat::BackgroundImageUrl)) {
        frameFormat.setProperty(QTextFormat::BackgroundImageUrl, renamedBackground(frameFormat, images));
        frame->setFrameFormat(frameFormat);
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); row++) {
            for (int column = 0; column < table->columns(); column++) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (cell.row() == row && cell.column() == column &&
                    cellFormat.hasProperty(QTextFormat::BackgroundImageUrl)) {
                    cellFormat.setProperty(QTextFormat::BackgroundImageUrl,
                                           renamedBackground(cellFormat, images));
                    cell.setFormat(cellFormat);
                }
            }
        }
    }
    for (QTextFrame* child : frame->childFrames()) {
        renameBackgrounds(child, images);
    }
}

struct ImageInText {
    int position;
    int length;
    QTextImageFormat format;
};

std::vector<ImageInText> imagesIn(const QTextDocument& document) {
    std::vector<ImageInText> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat()) {
                images.push_back(
                    {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
            }
        }
    }
    return images;
}

void renameImages(QTextDocument& document, TooltipImages& images) {
    // All found first: renaming one may merge or split the fragments around it.
    for (ImageInText& image : imagesIn(document)) {
        image.format.setName(images.safeName(image.format.name()));
        QTextCursor cursor(&document);
        cursor.setPosition(image.position);
        cursor.setPosition(image.position + image.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image.format);
    }
}

// Whether the toolkit, parsing the text and showing it, would ask for nothing but the safe names. Images are
// asked for as the text is laid out, or, when their size is given, only as they are painted: both count.
bool asksOnlyForSafeNames(const QString& html, const TooltipImages& images) {
    TooltipResources resources;
    auto* document = new QTextDocument(&resources);
    document->setDefaultFont(QToolTip::font());
    document->setHtml(html);
    document->documentLayout()->documentSize();
    const std::vector<ImageInText> shown = imagesIn(*document);
    return std::all_of(resources.requested.cbegin(), resources.requested.cend(),
                       [&](const QUrl& name) { return images.isSafe(name); }) &&
           std::all_of(shown.cbegin(), shown.cend(), [&](const ImageInText& image) {
               return images.isSafe(imageUrl(image.format.name()));
           });
}

}  // namespace

QString GTextResources::safeTooltip(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    TooltipResources resources;
    auto* document = new QTextDocument(&resources);
    document->setDefaultFont(QToolTip::font());  // the exported text names its font: the tooltip's own
    document->setHtml(text);
    TooltipImages images;
    renameImages(*document, images);
    renameBackgrounds(document->rootFrame(), images);
    if (resources.requested.isEmpty() && images.isEmpty()) {
        return text;  // nothing to load: the toolkit may have the text as it is
    }
    const QString safe = document->toHtml();
    // Should the export ever name more than the safe images, the tooltip shows as plain text rather than
    // let the toolkit read a file.
    return asksOnlyForSafeNames(safe, images) ? safe : Qt::convertFromPlainText(document->toPlainText());
}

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

QVariant GTextResources::load(int type, const QUrl& name, const QUrl& baseUrl,
                              const QTextDocument* document) {
    const std::optional<QByteArray> bytes = readAllowed(name, baseUrl);
    switch (type) {
        case QTextDocument::ImageResource:
            return decodeImage(bytes, budgetOf(document));
        case QTextDocument::StyleSheetResource: {
            const QString text = bytes ? QString::fromUtf8(*bytes) : QString();
            return text.isNull() ? QString(QLatin1String("")) : text;
        }
        default:
            return bytes ? *bytes : QByteArray("");
    }
}

qint64 GTextResources::imagePixelsHeldBy(const QTextDocument* document) {
    DocumentBudgets& budgets = documentBudgets();
    QMutexLocker locker(&budgets.mutex);
    const std::shared_ptr<PixelCount> budget = budgets.byDocument.value(document);
    return budget ? budget->load() : 0;
}

void GTextResources::routeLabel(QLabel* label) {
    if (label == nullptr) {
        return;
    }
    auto* resources = label->findChild<LabelResources*>(QString(), Qt::FindDirectChildrenOnly);
    if (resources == nullptr) {
        resources = new LabelResources(label);
    }
    for (QTextDocument* document : label->findChildren<QTextDocument*>()) {
        QObject* control = document->parent();
        if (control == resources || control == nullptr) {
            continue;
        }
        document->setParent(resources);
        // The control deleted its document as its child; now the document goes when the control does.
        QObject::connect(control, &QObject::destroyed, document, &QObject::deleteLater);
        resources->take(document);
    }
}

#include "gtextresources.moc"
