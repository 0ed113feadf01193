#pragma once
// A picture's PNG encoding as bytes, for tests that write image files or streams of their own making.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <string>

inline std::string pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}
