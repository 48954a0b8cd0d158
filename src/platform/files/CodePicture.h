#pragma once
// Pictures of code symbols and their files. A QR matrix or a row of bar widths becomes a black
// and white QImage; a picture is saved in the format its file extension names (".jpg" holds
// JPEG, ".png" PNG, ".bmp" a bitmap), written to a temporary name and renamed. Names for code
// pictures that come from cell texts or typed text are checked so that the file stays inside
// its folder.
#include <QImage>
#include <QString>
#include <QVector>

#include <cstdint>

struct QrMatrix;

namespace CodePicture {

// A matrix of pixel codes (width x height bytes, row by row from the top; 0 white, 1 black,
// 2 grey, anything above black) painted one pixel per cell onto a white picture of
// (width + left + right) x (height + top + bottom) pixels, the matrix at (left, top).
QImage MatrixToPicture(const std::uint8_t* pixels, int width, int height, int left, int top,
                       int right, int bottom);

// The symbol with moduleSize pixels per module and a light border of quietZone modules.
QImage QrImage(const QrMatrix& matrix, int moduleSize, int quietZone);

// Bars and spaces of the given widths in modules, the first a bar, moduleSize pixels per
// module, barHeight pixels high, with quietZone light modules on either side; with a text, the
// text centred under the bars.
QImage BarImage(const QVector<int>& widths, int moduleSize, int barHeight, int quietZone,
                const QString& text = QString());

// The file name of a code picture: folder / (name + extension), the folder created when
// missing. False, with a message for the user, when the name is empty, holds a path separator
// ("/" or "\") or a control character, is too long, or would lead outside the folder.
bool PictureFile(const QString& folder, const QString& name, const QString& extension,
                 QString& path, QString* error);

// Writes the picture in the format of the path's extension (jpg/jpeg, png, bmp; JPEG at full
// quality so that the modules keep their edges). False with a message when the extension
// names no picture format or the file cannot be written; an existing file is replaced.
bool SaveImage(const QImage& image, const QString& path, QString* error);

}  // namespace CodePicture
