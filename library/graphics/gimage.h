#pragma once
// A toolkit image shown as a shape: loaded from a file or a stream, made blank with a size, or lent by its
// owner (a canvas lends its own pixel image this way). Drawn unscaled at its location while the shape's size
// is the image's, scaled into the shape's frame otherwise.
//
// Images the shape makes itself (from a file, a stream or a size) are its own and freed with it or when a
// later load replaces them; a lent image is never freed by the shape.

#include <istream>
#include <memory>
#include <string>

#include <QImage>

#include "gobjects.h"

class GImage : public GObject {
public:
    // Raises "GImage::constructor: unable to load image from: " and the name in double quotes when the
    // file is missing or unreadable.
    explicit GImage(const std::string& fileName, double x = 0, double y = 0);
    // Raises "GImage::constructor: unable to load image from stream input" for a stream without an image.
    explicit GImage(std::istream& source, double x = 0, double y = 0);
    // A blank image of that many whole pixels, fully transparent.
    GImage(double width, double height);
    // Shows the image without taking it over.
    explicit GImage(QImage* qimage);
    // Shows a copy of its own; the toolkit shares the pixels until either side changes them, so this is
    // cheap and the shape keeps showing what the image held at this moment.
    explicit GImage(const QImage& image);
    ~GImage() override;

    void draw(QPainter* painter) override;
    std::string getType() const override;

    virtual std::string getFileName() const;
    // 0xAARRGGBB. The coordinates are checked against the shape's size; a pixel inside the size but outside
    // the image reads as 0.
    virtual int getPixel(int x, int y) const;
    // Writes nothing outside the image and does not repaint.
    virtual void setPixel(int x, int y, int argb);

    QImage* getQImage() const;
    // True when the file held an image, which then replaces the shown one and gives the shape its size;
    // on failure the shape keeps what it showed.
    bool load(const std::string& fileName);
    // The same for everything that remains in the stream.
    bool loadFromStream(std::istream& input);

protected:
    std::string toStringExtra() const override;

private:
    // Installs an image decoded on the GUI thread: the shape takes it over and takes its size.
    void adopt(std::unique_ptr<QImage> image);

    std::string _filename;
    QImage* _qimage = nullptr;            // the image shown: _ownedImage's or a lent one
    std::unique_ptr<QImage> _ownedImage;  // guarded, with _qimage, by GObject::shapeLock()
};
