// Loading "Tile.bmp": the picture or the message start-up shows, for files of every kind a
// designer's folder may hold.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tileimage.h"

namespace {

// Builds bitmap files byte by byte in a temporary folder, hands each path to the loader and
// compares the error text and picture it returns with the row's expectation. The data function
// creates the files, links and pipe first; the test function then takes one row at a time.
// Expected pictures are drawn pixel by pixel or decoded by hand here, so Qt's own bitmap reader is
// never its own judge. Most broken files are one good 78-byte bitmap with a header field
// overwritten or its end cut off.
constexpr qint64 kLargestBitmap = 64 * 1024 * 1024;

// Overwrites four existing bytes, so the array must already reach at + 4. Example: 0x00336699 is
// stored as 99 66 33 00.
void PutLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xff);
}

void PutLe16(QByteArray& bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    PutLe32(bytes, 0, value);
    return bytes;
}

// File header and 40-byte info header; the caller appends palette and pixels.
QByteArray Headers(qint32 width, qint32 height, quint16 bitCount, quint32 compression, quint32 pixelOffset,
                   quint32 imageSize, quint32 fileSize)
{
    // 14 bytes of file header plus 40 of info header. Fields not set below stay zero, among them
    // the count of colours used, which Rle8 fills in itself.
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe32(bytes, 2, fileSize);
    PutLe32(bytes, 10, pixelOffset);
    PutLe32(bytes, 14, 40);
    PutLe32(bytes, 18, quint32(width));
    // The cast keeps the sign bits: a height of -2 is stored as FE FF FF FF, which a reader takes
    // back as -2, meaning rows stored from the top.
    PutLe32(bytes, 22, quint32(height));
    PutLe16(bytes, 26, 1);
    PutLe16(bytes, 28, bitCount);
    PutLe32(bytes, 30, compression);
    PutLe32(bytes, 34, imageSize);
    return bytes;
}

// A 24-bit bitmap of the picture, rows padded to 32-bit words, as paint programs save it.
QByteArray Bitmap24(const QImage& picture, bool topDown = false)
{
    // Integer division rounds up to a multiple of four: three pixels take 9 bytes, and (9 + 3) / 4
    // * 4 gives 12.
    const int stride = (picture.width() * 3 + 3) / 4 * 4;
    const int size = 54 + stride * picture.height();
    QByteArray bytes = Headers(picture.width(), topDown ? -picture.height() : picture.height(), 24, 0, 54,
                               quint32(stride * picture.height()), quint32(size));
    for (int row = 0; row < picture.height(); ++row) {
        // A positive height means the bottom row is stored first, so stored row 0 of a two-row
        // picture is y = 1.
        const int y = topDown ? row : picture.height() - 1 - row;
        // Zero-filled, so the padding bytes after the last pixel have a fixed value.
        QByteArray line(stride, '\0');
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            line[3 * x] = char(qBlue(pixel));
            line[3 * x + 1] = char(qGreen(pixel));
            line[3 * x + 2] = char(qRed(pixel));
        }
        bytes += line;
    }
    return bytes;
}

// Three columns so that every row carries padding.
QImage SmallPicture()
{
    // Comparing images also compares their formats, so expected pictures are built in 32-bit RGB,
    // the format the loader's result must have.
    QImage picture(3, 2, QImage::Format_RGB32);
    // Six different colours, so swapped channels, flipped rows or a wrong stride change the
    // result.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(250, 250, 250), qRgb(96, 96, 104), qRgb(1, 2, 3)};
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, colours[i]);
    return picture;
}

// Takes the array by value, so the caller's bitmap stays intact for the next row and calls can be
// nested to change two fields.
QByteArray WithLe32(QByteArray bytes, qsizetype at, quint32 value)
{
    PutLe32(bytes, at, value);
    return bytes;
}

// An 8-bit run-length bitmap with a palette of black and one colour.
QByteArray Rle8(qint32 width, qint32 height, quint32 declaredImageSize, const QByteArray& data)
{
    // Palette entries are stored blue, green, red, zero, so the second one is red 0x33, green
    // 0x66, blue 0x99.
    const QByteArray palette = Le32(0x000000) + Le32(0x00336699);
    // The pixel offset is 62: 54 bytes of headers and two palette entries of four bytes. A file
    // size of 0 leaves it unstated.
    QByteArray bytes = Headers(width, height, 8, 1, 54 + 8, declaredImageSize, 0);
    PutLe32(bytes, 46, 2);  // colours used
    return bytes + palette + data;
}

QImage Filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// The shipped tile decoded without Qt: 24 bits, rows bottom-up from the pixel offset.
QImage DecodeShippedTile(const QByteArray& bytes)
{
    // Going through uchar prevents sign extension; a byte such as 0xF0 would otherwise turn
    // negative and spoil the values joined with it.
    const auto byteAt = [&](int at) { return uchar(bytes[at]); };
    // Reads just the low two bytes of each field, which is enough while offset, width and height
    // stay below 65536 and the height is positive.
    const int offset = byteAt(10) | byteAt(11) << 8;
    const int width = byteAt(18) | byteAt(19) << 8;
    const int height = byteAt(22) | byteAt(23) << 8;
    const int stride = (width * 3 + 3) / 4 * 4;
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int at = offset + (height - 1 - y) * stride + 3 * x;
            picture.setPixel(x, y, qRgb(byteAt(at + 2), byteAt(at + 1), byteAt(at)));
        }
    }
    return picture;
}

// Holds the write end of a named pipe while the loader runs, so a loader that opens it for reading
// does not wait for a writer; lets go of it if the loader is still busy after a while, so a loader
// that reads the pipe gets end-of-file and the test fails instead of hanging.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK))
    {
        // Started in the constructor body, when the mutex, condition and flag that the thread
        // reaches through this are already initialised.
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // The predicate is tested before waiting and after each wake-up, so a notification
            // sent early is not lost. The result is false only when the time runs out with done_
            // still unset.
            if (!done_changed_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
                ::close(fd_);
                // Tells the destructor that the descriptor is already closed.
                fd_ = -1;
            }
        });
    }
    ~PipeWatchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        // Joining first means fd_ can be read below without the lock, and a std::thread destroyed
        // while joinable would end the program.
        watchdog_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The thread holds this object's address and the descriptor must be closed once, so a copy
    // cannot work.
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

private:
    int fd_;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread watchdog_;
};

// Looks at the path itself without following links or opening it; a missing path simply gives
// false.
bool IsPipe(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

class TileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsOrSaysWhy_data();
    void loadsOrSaysWhy();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    // A file of `bytes` grown with a hole to `size` bytes: large without taking the disk.
    QString WriteSparse(const QString& name, const QByteArray& bytes, qint64 size);
    QString Link(const QString& name, const QString& target);

    QTemporaryDir dir_;
};

void TileTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Qt's own limit varies with its version and QT_IMAGEIO_MAXALLOC; the loader's bound must hold
    // without it.
    QImageReader::setAllocationLimit(1024);
}

QString TileTest::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    // A short write counts as failure too. The run stops here because a row with a half-written
    // file would test something else.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TileTest::WriteSparse(const QString& name, const QByteArray& bytes, qint64 size)
{
    // Write truncates the file, so growing it has to come second. The added bytes read as zeros.
    const QString path = Write(name, bytes);
    if (!QFile::resize(path, size))  // ftruncate, as truncate(1) does
        qFatal("cannot grow %s", qPrintable(path));
    return path;
}

QString TileTest::Link(const QString& name, const QString& target)
{
    const QString path = dir_.filePath(name);
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
        qFatal("cannot link %s", qPrintable(path));
    return path;
}

void TileTest::loadsOrSaysWhy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");  // %1 stands for the path
    QTest::addColumn<QImage>("picture");

    const QString notValid = QStringLiteral("Bitmap image is not valid");
    const QString cannotOpen = QStringLiteral("Cannot open file %1");
    // A null image, expected wherever no picture is loaded, including the 0-byte file, which gives
    // no error either.
    const QImage none;
    const QImage small = SmallPicture();
    const QByteArray bitmap = Bitmap24(small);

    QFile shipped(QStringLiteral(RB_ASSETS "/Tile.bmp"));
    if (!shipped.open(QIODevice::ReadOnly))
        qFatal("no shipped tile");
    const QImage tile = DecodeShippedTile(shipped.readAll());
    const QString tilePath = Write("Tile.bmp", Bitmap24(tile));

    QTest::newRow("shipped tile") << QStringLiteral(RB_ASSETS "/Tile.bmp") << QString() << tile;
    QTest::newRow("small 24-bit") << Write("small.bmp", bitmap) << QString() << small;
    QTest::newRow("rows stored top-down") << Write("topdown.bmp", Bitmap24(small, true)) << QString() << small;
    QTest::newRow("0 bytes") << Write("empty.bmp", {}) << QString() << none;
    // 13 bytes is one short of the file header and counts as a read error; with all 14 present the
    // complaint changes to an invalid bitmap.
    QTest::newRow("13 bytes") << Write("13.bmp", bitmap.left(13)) << "Stream read error" << none;
    QTest::newRow("file header only") << Write("14.bmp", bitmap.left(14)) << notValid << none;
    // The file size field is set to 0 in the shortened files, so the rejection has to come from
    // the missing data and not from a declared size that no longer fits.
    QTest::newRow("info header cut short")
        << Write("30.bmp", WithLe32(bitmap.left(30), 2, 0)) << notValid << none;
    QTest::newRow("not BM") << Write("mb.bmp", QByteArray("MB") + bitmap.mid(2)) << notValid << none;

    // The file size in the header is only a bound; the info header says where the pixels end.
    QTest::newRow("pixel data one byte short")
        << Write("short1.bmp", WithLe32(bitmap.chopped(1), 2, 0)) << notValid << none;
    QTest::newRow("pixel data half there")
        << Write("half.bmp", WithLe32(bitmap.left(54 + 12), 2, 0)) << notValid << none;
    QTest::newRow("pixel offset 0, data complete")
        << Write("offset0.bmp", WithLe32(bitmap, 10, 0)) << QString() << small;
    QTest::newRow("pixel offset 0, data short")
        << Write("offset0short.bmp", WithLe32(WithLe32(bitmap.chopped(1), 10, 0), 2, 0)) << notValid << none;
    // The offset equals the file's 78 bytes, so not one pixel byte lies behind it.
    QTest::newRow("pixel offset past the end")
        << Write("offsetfar.bmp", WithLe32(bitmap, 10, quint32(bitmap.size()))) << notValid << none;
    QTest::newRow("declared file size smaller than the file")
        << Write("declaredsmaller.bmp", WithLe32(bitmap, 2, quint32(bitmap.size() - 1))) << notValid << none;
    QTest::newRow("declared file size larger than the file")
        << Write("declaredlarger.bmp", WithLe32(bitmap, 2, quint32(bitmap.size() + 100))) << QString() << small;
    QTest::newRow("trailing bytes, file size not stated")
        << Write("trailing.bmp", WithLe32(bitmap, 2, 0) + QByteArray(10, 'x')) << QString() << small;

    // Run-length data ends where its declared size says.
    const QRgb rleColour = qRgb(0x33, 0x66, 0x99);
    // A run of two pixels of colour 1, then the end-of-bitmap mark: four bytes, matching the
    // declared size in the complete case and two short of it in the next.
    const QByteArray runOf2 = QByteArray::fromHex("0201" "0001");
    QTest::newRow("RLE8 complete") << Write("rle.bmp", Rle8(2, 1, 4, runOf2)) << QString()
                                   << Filled(2, 1, rleColour);
    QTest::newRow("RLE8 shorter than declared")
        << Write("rleshort.bmp", Rle8(2, 1, 6, runOf2)) << notValid << none;
    // 400 MB once drawn at 32 bits a pixel.
    QTest::newRow("RLE8 of 10000 x 10000 in a few bytes")
        << Write("rlehuge.bmp", Rle8(10000, 10000, 2, QByteArray::fromHex("0001"))) << notValid << none;

    const QByteArray unstated = WithLe32(bitmap, 2, 0);
    // The limit is inclusive: 67108864 bytes load, and one byte more is refused whether or not the
    // header states the size.
    QTest::newRow("exactly 64 MiB, size not stated")
        << WriteSparse("64mib.bmp", unstated, kLargestBitmap) << QString() << small;
    QTest::newRow("over 64 MiB, size not stated")
        << WriteSparse("over64mib.bmp", unstated, kLargestBitmap + 1) << notValid << none;
    QTest::newRow("over 64 MiB, size declared")
        << WriteSparse("over64mibdeclared.bmp", WithLe32(bitmap, 2, quint32(kLargestBitmap + 1)), kLargestBitmap + 1)
        << notValid << none;

    QTest::newRow("link to a valid tile") << Link("tilelink.bmp", tilePath) << QString() << tile;
    // Reading this device never reaches an end, so the loader must refuse it, also through a link.
    QTest::newRow("link to /dev/zero") << Link("zero.bmp", "/dev/zero") << cannotOpen << none;
    const QString pipe = dir_.filePath("pipe.bmp");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        qFatal("cannot make a named pipe");
    QTest::newRow("named pipe") << pipe << cannotOpen << none;
    QTest::newRow("/dev/null") << "/dev/null" << cannotOpen << none;
    QTest::newRow("folder") << dir_.path() << cannotOpen << none;
    QTest::newRow("missing file") << dir_.filePath("missing.bmp") << cannotOpen << none;
}

void TileTest::loadsOrSaysWhy()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QImage, picture);

    // Stays empty for ordinary paths; only a pipe row starts the thread, and it must do so before
    // the load begins.
    std::optional<PipeWatchdog> watchdog;
    if (IsPipe(path))
        watchdog.emplace(path);
    const TileLoad tile = LoadTileImage(path);
    watchdog.reset();

    // Qt logs a warning when arg finds no place marker, so the path is filled in only where the
    // message has one.
    QCOMPARE(tile.error, message.contains("%1") ? message.arg(path) : message);
    QCOMPARE(tile.image, picture);
}

QTEST_MAIN(TileTest)
#include "tile_test.moc"
