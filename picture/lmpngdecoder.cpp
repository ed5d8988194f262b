#include "picture/lmpngdecoder.h"

#include <QDebug>
#include <QIODevice>

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

// Everything that lives across libpng's error jump is owned here, outside the function
// that sets the jump, so no local object is skipped or left undefined by it.
struct Decoding
{
    QIODevice* device = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage image;
    std::vector<png_bytep> rows;

    ~Decoding() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "file cut short");
}

void onError(png_structp png, png_const_charp message)
{
    qDebug().noquote() << "PNG:" << message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// No C++ object with a destructor is made here between setjmp and the last libpng call.
bool run(Decoding* d)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_set_read_fn(d->png, d->device, readBytes);
    // Text is not shown, and the picture comes out without a colour space: neither is
    // read into memory.
    static const png_byte ignored[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf\0iCCP";
    png_set_keep_unknown_chunks(d->png, PNG_HANDLE_CHUNK_NEVER, ignored, 8);
    png_read_info(d->png, d->info);
    // Rounded, as the toolkit turns its own 16-bit pictures into 8 bits.
    png_set_scale_16(d->png);
    png_set_expand(d->png);
    png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    const png_uint_32 width = png_get_image_width(d->png, d->info);
    const png_uint_32 height = png_get_image_height(d->png, d->info);
    if (png_get_rowbytes(d->png, d->info) != png_size_t(width) * 4)
        png_error(d->png, "unexpected row layout");
    d->image = QImage(int(width), int(height), QImage::Format_RGBA8888);
    if (d->image.isNull())
        png_error(d->png, "out of memory");
    d->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d->rows[y] = d->image.scanLine(int(y));
    png_read_image(d->png, d->rows.data());
    return true;
}

} // namespace

QImage LmPngDecoder::decode(QIODevice* device)
{
    Decoding d;
    d.device = device;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!d.png)
        return QImage();
    d.info = png_create_info_struct(d.png);
    if (!d.info || !run(&d))
        return QImage();
    return d.image.convertToFormat(QImage::Format_ARGB32);
}
