/*
 * Turns exported pictures into baseline JPEG bytes through libjpeg. onWhite and greyFrame produce
 * an RGB888 image no larger than MaxSide on a side, and encodeJpeg hands its rows to encode, which
 * compresses them into a buffer that libjpeg allocates with malloc. Errors inside libjpeg come
 * back through onJpegError, which longjmps to encode's setjmp. A failure therefore returns false
 * with libjpeg's message instead of ending the process.
 */
#include "core/export/jpegwriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kelp::html {

namespace {

constexpr int MaxSide = 65500; // JPEG_MAX_DIMENSION
constexpr int Quality = 90;

// base must stay the first member: libjpeg is given &base, and onJpegError casts that pointer back
// to the whole struct to reach jump and message.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own handler ends the process; this one returns to the encoder instead.
extern "C" void onJpegError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are dropped rather than printed.
extern "C" void onJpegMessage(j_common_ptr, int) { }

// Kept free of C++ objects with destructors: a longjmp out of libjpeg must not skip one.
bool encode(const unsigned char *pixels, int width, int height, int stride, unsigned char **out,
    unsigned long *outSize, char *message)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.emit_message = onJpegMessage;
    errors.message[0] = '\0';
    // setjmp returns nonzero only when onJpegError jumps back here; the compress object is then
    // destroyed and libjpeg's message is copied out for the caller.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates *out with malloc and grows it as needed; encodeJpeg frees it whether or
    // not the encoding succeeded.
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    // jpeg_set_defaults already chooses sequential (baseline) Huffman coding; it is said
    // here because a progressive file is what some older viewers cannot show.
    info.optimize_coding = FALSE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // stride is the image's bytes per line, which can exceed 3 * width because QImage pads its
        // lines, so rows are found by stride rather than by width.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * size_t(stride));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

QSize fitted(QSize size)
{
    if (size.width() <= MaxSide && size.height() <= MaxSide)
        return size;
    // The picture is scaled to fit within MaxSide on both sides, and expandedTo keeps a very thin
    // picture from reaching zero: 200000 x 1 scales to 65500 x 0, which becomes 65500 x 1.
    return size.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

QImage onWhite(const QImage &picture)
{
    QImage source = picture;
    const QSize size = fitted(source.size());
    if (size != source.size())
        source = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!source.hasAlphaChannel())
        return source.convertToFormat(QImage::Format_RGB888);
    // ARGB32 is not premultiplied, so qRed and the others give the colour as drawn, and the blend
    // below applies alpha once.
    source = source.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *to = out.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Worked example: alpha 128 over black (c = 0) gives (0 + 255 * 127 + 127) / 255 =
            // 127.
            const int a = qAlpha(in[x]);
            // Over white: c * a + 255 * (1 - a), rounded.
            const auto blend = [a](int c) { return uchar((c * a + 255 * (255 - a) + 127) / 255); };
            to[3 * x] = blend(qRed(in[x]));
            to[3 * x + 1] = blend(qGreen(in[x]));
            to[3 * x + 2] = blend(qBlue(in[x]));
        }
    }
    return out;
}

QImage greyFrame(QSize size)
{
    // Expanding before fitting turns an empty or negative size into 1 x 1; such an image is a
    // single frame pixel.
    size = fitted(size.expandedTo(QSize(1, 1)));
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    const QRgb frame = qRgb(0x80, 0x80, 0x80);
    for (int x = 0; x < size.width(); ++x) {
        image.setPixel(x, 0, frame);
        image.setPixel(x, size.height() - 1, frame);
    }
    for (int y = 0; y < size.height(); ++y) {
        image.setPixel(0, y, frame);
        image.setPixel(size.width() - 1, y, frame);
    }
    return image;
}

QByteArray encodeJpeg(const QImage &rgb888, QString *error)
{
    const QImage image = rgb888.format() == QImage::Format_RGB888
        ? rgb888
        : rgb888.convertToFormat(QImage::Format_RGB888);
    // The size check repeats fitted's limit for images that did not come through onWhite or
    // greyFrame.
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide) {
        if (error)
            *error = QStringLiteral("JPEG にできない大きさの画像です。");
        return {};
    }
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = encode(image.constBits(), image.width(), image.height(),
        int(image.bytesPerLine()), &out, &outSize, message);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
    else if (error)
        *error = QStringLiteral("JPEG を作成できませんでした: ") + QString::fromLocal8Bit(message);
    std::free(out);
    return bytes;
}

} // namespace kelp::html
