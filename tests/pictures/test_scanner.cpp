/*
 * Tests for the scanner interface and for the class that turns raw frame data into an image. Small
 * helpers build images from hand-made frames and compare them pixel by pixel with expected
 * colours. The SANE test backend is then scanned both through SaneScanner and through SANE's
 * scanimage command, and the two pictures are compared. The last tests cover reported errors, a
 * missing library, and a device lookup run in a child process while this process's event loop
 * serves a fake network scanner.
 */
#include "pictures/SaneScanner.h"
#include "pictures/ScanImageBuilder.h"
#include "PictureTestSupport.h"
#include "SaneTestConfig.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using pictures::SaneScanner;
using pictures::ScanImageBuilder;
using Kind = ScanImageBuilder::Kind;
using namespace picturetests;

namespace {

// Packs each 16-bit value into two bytes in host order, so the builder reads each sample back as
// the same number.
QByteArray samples16(std::initializer_list<quint16> values)
{
    QByteArray result;
    for (quint16 value : values) {
        char bytes[2];
        std::memcpy(bytes, &value, 2); // the machine's own byte order, as SANE sends them
        result.append(bytes, 2);
    }
    return result;
}

// One frame's parameters together with the bytes that are fed to the builder after that frame
// begins.
struct FrameData
{
    ScanImageBuilder::Frame frame;
    QByteArray data;
};

// Feeds the frames in order to one builder and returns a null image as soon as any frame is
// refused, so a refusal shows up as a size mismatch.
QImage build(const QList<FrameData>& frames)
{
    ScanImageBuilder builder;
    for (const FrameData& frame : frames) {
        if (!builder.beginFrame(frame.frame))
            return {};
        builder.append(frame.data.constData(), frame.data.size());
    }
    return builder.image();
}

// Lists the pixels row by row, left to right, which is the order the expected lists below are
// written in.
QList<QRgb> pixels(const QImage& image)
{
    QList<QRgb> result;
    // Converting to RGB32 lets gray, one-bit and colour images all be compared as plain QRgb
    // values.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            result.append(rgb.pixel(x, y));
    return result;
}

QRgb gray(int level)
{
    return qRgb(level, level, level);
}

// The same scan through SANE's own command-line frontend, as a PNM picture. scanimage now and then hangs
// on the test backend's small reads on a loaded machine: a run that does not end is killed and tried once
// more.
QImage scanimage(const QStringList& options)
{
    // The temporary folder is removed when the function returns, but the image has been loaded
    // into memory by then.
    QTemporaryDir folder;
    const QString path = folder.filePath("scan.pnm");
    QString problem;
    // At most two runs are made: a run that fails or hangs is retried once before the test is
    // failed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess process;
        process.start(QStringLiteral("scanimage"),
                      QStringList{"-d", "test:0", "--format=pnm", "-o", path} + options);
        const bool ended = process.waitForFinished(30000);
        if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return QImage(path);
        // A run that never ended has no useful error output, so only the hang is reported.
        problem = ended ? QString::fromLocal8Bit(process.readAllStandardError()) : QStringLiteral("no end");
        // Kills a run that is still going and waits for it, so the retry does not overlap it and
        // the process object can be destroyed.
        process.kill();
        process.waitForFinished();
    }
    // ADD_FAILURE does not stop the calling test, so the null image returned here then fails that
    // test's size check.
    ADD_FAILURE() << "scanimage failed: " << problem.toStdString();
    return {};
}

} // namespace

TEST(ScanImageBuilder, AssemblesEveryFrameKind)
{
    struct Case
    {
        const char* name;
        QList<FrameData> frames;
        QSize size;
        QList<QRgb> expected;
    };
    // Each frame is written as kind, bytes per line, pixels per line, lines and bit depth. Worked
    // numbers: a 16-bit sample keeps its high byte (0x1234 gives 0x12). In one-bit gray, 0xA0 is
    // 1,0,1 for the first line, giving black, white, black. In one-bit RGB, 0xB0 gives bits 1,0,1
    // then 1,0,0, giving magenta then red. With 4 bytes per line and 2 pixels, the two 99s of each
    // line are dropped. With -1 lines, 7 bytes make 3 whole lines and the odd byte is dropped.
    const Case cases[] = {
        {"gray, 8 bits",
         {{{Kind::Gray, 3, 3, 1, 8}, raw({0, 128, 255})}},
         {3, 1},
         {gray(0), gray(128), gray(255)}},
        {"gray, 16 bits",
         {{{Kind::Gray, 4, 2, 1, 16}, samples16({0x1234, 0xFFFF})}},
         {2, 1},
         {gray(0x12), gray(0xFF)}},
        {"gray, 1 bit: 1 is black",
         {{{Kind::Gray, 1, 3, 2, 1}, raw({0xA0, 0x40})}},
         {3, 2},
         {gray(0), gray(255), gray(0), gray(255), gray(0), gray(255)}},
        {"RGB, 8 bits",
         {{{Kind::Rgb, 6, 2, 1, 8}, raw({255, 0, 0, 1, 2, 3})}},
         {2, 1},
         {qRgb(255, 0, 0), qRgb(1, 2, 3)}},
        {"RGB, 16 bits",
         {{{Kind::Rgb, 6, 1, 1, 16}, samples16({0xFFFF, 0x8080, 0x0101})}},
         {1, 1},
         {qRgb(0xFF, 0x80, 0x01)}},
        {"RGB, 1 bit",
         {{{Kind::Rgb, 1, 2, 1, 1}, raw({0xB0})}},
         {2, 1},
         {qRgb(255, 0, 255), qRgb(255, 0, 0)}},
        {"three passes",
         {{{Kind::Red, 2, 2, 1, 8}, raw({10, 20})},
          {{Kind::Green, 2, 2, 1, 8}, raw({30, 40})},
          {{Kind::Blue, 2, 2, 1, 8}, raw({50, 60})}},
         {2, 1},
         {qRgb(10, 30, 50), qRgb(20, 40, 60)}},
        {"three passes, blue first",
         {{{Kind::Blue, 1, 1, 1, 8}, raw({3})},
          {{Kind::Red, 1, 1, 1, 8}, raw({1})},
          {{Kind::Green, 1, 1, 1, 8}, raw({2})}},
         {1, 1},
         {qRgb(1, 2, 3)}},
        {"lines padded at the end",
         {{{Kind::Gray, 4, 2, 2, 8}, raw({1, 2, 99, 99, 3, 4, 99, 99})}},
         {2, 2},
         {gray(1), gray(2), gray(3), gray(4)}},
        {"hand scanner: as high as its data",
         {{{Kind::Gray, 2, 2, -1, 8}, raw({1, 2, 3, 4, 5, 6, 7})}},
         {2, 3},
         {gray(1), gray(2), gray(3), gray(4), gray(5), gray(6)}},
        {"lines never sent stay white",
         {{{Kind::Gray, 1, 1, 3, 8}, raw({7})}},
         {1, 3},
         {gray(7), gray(255), gray(255)}},
    };
    // ASSERT on the size ends the test at the first case whose image is wrong, so pixels are only
    // compared when the sizes match.
    for (const Case& c : cases) {
        const QImage image = build(c.frames);
        ASSERT_EQ(image.size(), c.size) << c.name;
        EXPECT_EQ(pixels(image), c.expected) << c.name;
    }
}

TEST(ScanImageBuilder, RefusesFramesItCannotPutTogether)
{
    // Every frame below is one the builder is expected to refuse, so it must still hold no image.
    ScanImageBuilder builder;
    EXPECT_FALSE(builder.beginFrame({Kind::Gray, 4, 4, 1, 4})); // 4-bit samples
    // Two 8-bit RGB pixels need 6 bytes per line, and only 5 are given.
    EXPECT_FALSE(builder.beginFrame({Kind::Rgb, 5, 2, 1, 8}));  // lines too short
    EXPECT_FALSE(builder.beginFrame({Kind::Gray, 4, 0, 1, 8})); // no pixels
    EXPECT_FALSE(builder.beginFrame({Kind::Gray, 4, 4, 0, 8})); // no lines
    EXPECT_TRUE(builder.image().isNull());
    // Once a red band is accepted, later bands must match its size and must also be single colour
    // bands.
    ASSERT_TRUE(builder.beginFrame({Kind::Red, 4, 4, 1, 8}));
    EXPECT_FALSE(builder.beginFrame({Kind::Green, 8, 8, 1, 8})); // another width
    EXPECT_FALSE(builder.beginFrame({Kind::Gray, 4, 4, 1, 8}));  // not a colour band

    // A frame that already holds all three colours cannot be followed by a separate band.
    ScanImageBuilder rgb;
    ASSERT_TRUE(rgb.beginFrame({Kind::Rgb, 3, 1, 1, 8}));
    EXPECT_FALSE(rgb.beginFrame({Kind::Blue, 1, 1, 1, 8}));
}

TEST(SaneScanner, FindsTheTestBackendsDevices)
{
    // The shared scanner must see both of the test backend's devices.
    SaneScanner& scanner = SaneScanner::shared();
    ASSERT_TRUE(scanner.isAvailable());
    QStringList names;
    for (const SaneScanner::Device& device : scanner.devices())
        names.append(device.name);
    EXPECT_TRUE(names.contains("test:0")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("test:1"));
}

TEST(SaneScanner, ScansWhatScanimageScans)
{
    // scanimage writes the pixels a backend wastes at the end of each line into its file as if they were
    // pixels, so that scan is compared with scanimage's full-width scan, cut; 16-bit samples may differ
    // by one level, since Qt's reader truncates where the scanner interface rounds.
    struct Case
    {
        const char* name;
        QList<QPair<QString, QVariant>> options;
        QStringList scanimageOptions;
        // Columns a backend wastes at each line end, cut from the right of scanimage's picture
        // before the two are compared.
        int lostPixels = 0;
        // Largest difference allowed in any one channel of any pixel.
        int tolerance = 0;
    };
    const QList<QPair<QString, QVariant>> pattern = {{"resolution", 25}, {"test-picture", "Color pattern"}};
    // The command-line form of the same settings as the option list above; both must be kept in
    // step.
    const QStringList patternArguments = {"--resolution", "25", "--test-picture", "Color pattern"};
    const Case cases[] = {
        {"colour, chosen by the scanner itself", pattern, QStringList{"--mode", "Color"} + patternArguments},
        {"gray", QList<QPair<QString, QVariant>>{{"mode", "Gray"}} + pattern,
         QStringList{"--mode", "Gray"} + patternArguments},
        {"gray, 16 bits", QList<QPair<QString, QVariant>>{{"mode", "Gray"}, {"depth", 16}} + pattern,
         QStringList{"--mode", "Gray", "--depth", "16"} + patternArguments, 0, 1},
        {"line art", QList<QPair<QString, QVariant>>{{"mode", "Gray"}, {"depth", 1}} + pattern,
         QStringList{"--mode", "Gray", "--depth", "1"} + patternArguments},
        {"colour, 16 bits", QList<QPair<QString, QVariant>>{{"mode", "Color"}, {"depth", 16}} + pattern,
         QStringList{"--mode", "Color", "--depth", "16"} + patternArguments, 0, 1},
        {"three passes",
         QList<QPair<QString, QVariant>>{
             {"mode", "Color"}, {"three-pass", true}, {"three-pass-order", "GBR"}} +
             pattern,
         QStringList{"--mode", "Color", "--three-pass=yes", "--three-pass-order", "GBR"} + patternArguments},
        {"hand scanner", QList<QPair<QString, QVariant>>{{"mode", "Color"}, {"hand-scanner", true}} + pattern,
         QStringList{"--mode", "Color", "--hand-scanner=yes"} + patternArguments},
        {"pixels lost at the line ends",
         QList<QPair<QString, QVariant>>{{"mode", "Color"}, {"ppl-loss", 7}} + pattern,
         QStringList{"--mode", "Color"} + patternArguments, 7},
        {"small reads",
         QList<QPair<QString, QVariant>>{{"mode", "Color"}, {"read-limit", true}, {"read-limit-size", 100}} +
             pattern,
         QStringList{"--mode", "Color", "--read-limit=yes", "--read-limit-size", "100"} + patternArguments},
    };
    // The backend keeps its option values for as long as the library is initialised, so every case sets
    // again what another case may have changed.
    const QList<QPair<QString, QVariant>> neutral = {{"depth", 8},
                                                     {"three-pass", false},
                                                     {"hand-scanner", false},
                                                     {"ppl-loss", 0},
                                                     {"read-limit", false},
                                                     {"read-return-value", "Default"},
                                                     {"resolution", 25},
                                                     {"test-picture", "Color pattern"}};
    for (const Case& c : cases) {
        // A fresh scanner is made for each case, but the backend keeps its option values, which is
        // why the neutral values are set again.
        SaneScanner scanner;
        scanner.selectDevice("test:0");
        QStringList given;
        for (const auto& [name, value] : c.options) {
            scanner.setOption(name, value);
            given.append(name);
        }
        // Neutral values are only set for options the case leaves alone, so they never override
        // what the case chose.
        for (const auto& [name, value] : neutral)
            if (!given.contains(name))
                scanner.setOption(name, value);
        const SaneScanner::Result result = scanner.acquire();
        ASSERT_TRUE(result.error.isEmpty()) << c.name << ": " << result.error.toStdString();
        ASSERT_FALSE(result.image.isNull()) << c.name;
        // scanimage runs after the library has scanned, with the same options given on its command
        // line.
        QImage expected = scanimage(c.scanimageOptions);
        // For example, with 7 lost pixels a picture 100 wide is cut to its left 93 columns.
        expected = expected.copy(0, 0, expected.width() - c.lostPixels, expected.height());
        ASSERT_EQ(result.image.size(), expected.size()) << c.name;
        // The helper's largest error must stay within the tolerance: 0 for 8-bit and one-bit
        // cases, 1 for the 16-bit ones.
        EXPECT_LE(largestChannelError(expected, result.image), c.tolerance) << c.name;
    }
}

TEST(SaneScanner, ReportsTheBackendsErrors)
{
    SaneScanner scanner;
    scanner.selectDevice("test:0");
    scanner.setOption("read-limit", false);
    scanner.setOption("resolution", 25);
    scanner.setOption("read-return-value", "SANE_STATUS_IO_ERROR");
    // An I/O error during reading must come back as an error message and no image, not as a
    // cancelled scan.
    const SaneScanner::Result failed = scanner.acquire();
    EXPECT_TRUE(failed.image.isNull());
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(failed.cancelled);

    // A cancel from the backend is reported through the cancelled flag with an empty error.
    scanner.setOption("read-return-value", "SANE_STATUS_CANCELLED");
    const SaneScanner::Result cancelled = scanner.acquire();
    EXPECT_TRUE(cancelled.image.isNull());
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.error.isEmpty());

    // A device name the backend does not offer must also fail with an error rather than an empty
    // result.
    SaneScanner nowhere;
    nowhere.selectDevice("test:9");
    EXPECT_FALSE(nowhere.acquire().error.isEmpty());
}

TEST(SaneScanner, WithoutTheLibraryNothingIsAvailable)
{
    // Constructed with a library name that cannot be loaded: every call must fail quietly, with no
    // devices and an error from acquire.
    SaneScanner missing(QStringLiteral("no-such-scanner-library"));
    EXPECT_FALSE(missing.isAvailable());
    EXPECT_TRUE(missing.devices().isEmpty());
    const SaneScanner::Result result = missing.acquire();
    EXPECT_TRUE(result.image.isNull());
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(SaneScanner, LooksForDevicesWhileEventsRunAndEndsWithTheApplication)
{
    // A scanner server on the network that accepts and then answers nothing: the network backend waits
    // for it until it hangs up, half a second later.
    const QHostAddress host(QStringLiteral("127.0.0.73"));
    QTcpServer server;
    // The test is skipped, not failed, when the SANE network port on this address is already in
    // use.
    if (!server.listen(host, 6566))
        GTEST_SKIP() << "the scanner server's port is taken: " << server.errorString().toStdString();
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&server, &connections] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            // Each connection is dropped half a second after it arrives and is never answered, so
            // the backend's wait has a known end.
            QTimer::singleShot(500, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
        }
    });
    // The genesys backend keeps objects of its own that are gone once main() has returned: a library
    // ended after that crashes.
    QTemporaryDir config;
    // Only these three backends are loaded, the network one pointed at the fake server, with an
    // empty configuration for genesys.
    writeFile(config.filePath("dll.conf"), "net\ntest\ngenesys\n");
    writeFile(config.filePath("net.conf"), "connect_timeout = 5\n127.0.0.73\n");
    writeFile(config.filePath("genesys.conf"), {});

    QProcess lookup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // SANE_CONFIG_DIR makes the child process read the configuration written above instead of the
    // system one.
    environment.insert(QStringLiteral("SANE_CONFIG_DIR"), config.path());
    lookup.setProcessEnvironment(environment);
    lookup.start(QStringLiteral(TESSARY_SCANNER_LOOKUP));
    ASSERT_TRUE(lookup.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    // The server needs this event loop; the lookup gets a minute.
    while (lookup.state() != QProcess::NotRunning && waited.elapsed() < 60000)
        QTest::qWait(10);
    ASSERT_EQ(lookup.state(), QProcess::NotRunning) << "the lookup hangs";
    // A crash when the child ends shows up as an abnormal exit, not as a nonzero exit code.
    EXPECT_EQ(lookup.exitStatus(), QProcess::NormalExit) << "the library ended after main() returned";
    EXPECT_EQ(lookup.exitCode(), 0) << lookup.readAllStandardError().toStdString();
    const QString said = QString::fromLocal8Bit(lookup.readAllStandardOutput());
    // The child is expected to print its device count and a count of ticks, meaning events it ran
    // while the backends were asked.
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("devices (\\d+) ticks (\\d+)")).match(said);
    ASSERT_TRUE(counts.hasMatch()) << said.toStdString();
    // At least the test backend's two devices must be found, even though the network backend is
    // still waiting for the server.
    EXPECT_GE(counts.captured(1).toInt(), 2) << "the test backend's devices";
    EXPECT_GE(connections, 1) << "the network backend asked the server";
    EXPECT_GT(counts.captured(2).toInt(), 0) << "no event ran while the backends were asked";
}
