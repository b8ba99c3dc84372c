/*
 * Checks the splash window TfrmZZC010 and the helpers behind it: regionFromMask turning a grey
 * mask into a window shape, splashVersionText padding a version to four parts, and the pictures
 * file read by ReadSplashPictures and written by WriteSplashPictures. Masks are built from text
 * rows by maskOf, and regions are compared by symmetric difference, with describe printing both
 * sides on failure. The shipped pictures are compared against the drawn PNGs under
 * SPLASH_ASSETS_DIR and written back once to check they read the same. Damaged copies of the
 * shipped file, written to a temporary folder, must leave the window with no picture, no shape and
 * hidden. initTestCase installs the font substitutions before any window is built.
 */
#include "ScreenTest.h"
#include "common/Fonts.h"
#include "common/Messages.h"
#include "shell/SplashPictures.h"
#include "shell/ZZC010.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// A mask from text rows: '#' black, '.' white, 'd' dark grey, 'l' light grey.
// A row shorter than `width` is continued with its last character.
QImage maskOf(int width, const QStringList& rows)
{
    // One pixel per character; the number of rows gives the height.
    QImage image(width, int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        const QString& row = rows.at(y);
        for (int x = 0; x < width; ++x) {
            // Past the row's end its last character repeats, so at width 8 the row "#" is all
            // black and ".#" is black from column 1 on.
            const QChar c = x < row.size() ? row.at(x) : row.back();
            // Any other character, such as '.', is white 255; the "dark grey is black" row expects
            // 90 to count as black and 170 as white.
            const int grey = c == '#' ? 0 : c == 'd' ? 90 : c == 'l' ? 170 : 255;
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return image;
}

// Each rectangle is printed as half-open column and row ranges, with right()+1 because
// QRect::right is inclusive: QRect(4, 0, 3, 1) prints as [4,7)x[0,1).
QString describe(const QRegion& region)
{
    QStringList parts;
    for (const QRect& r : region)
        parts << QStringLiteral("[%1,%2)x[%3,%4)").arg(r.left()).arg(r.right() + 1).arg(r.top()).arg(r.bottom() + 1);
    return parts.isEmpty() ? QStringLiteral("(empty)") : parts.join(' ');
}

} // namespace

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void regionFromMask_data();
    void regionFromMask();
    void versionText_data();
    void versionText();
    void shippedPicturesShapeTheWindow();
    void picturesFileHoldsTheDrawings();
    void unreadablePicturesKeepTheWindowHidden_data();
    void unreadablePicturesKeepTheWindowHidden();
};

void TestSplash::initTestCase()
{
    // The fonts as the client sets them up before its splash.
    InstallFontSubstitutions();
}

// Each row gives the mask width, its text rows, the window height passed to regionFromMask and the
// rectangles expected in the shape.
void TestSplash::regionFromMask_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<QList<QRect>>("expected");

    // 100 columns are read as 112: the added white columns close the run.
    QTest::newRow("100 wide, black to the edge") << 100 << QStringList{"#"} << 10
                                                 << QList<QRect>{QRect(0, 0, 100, 1)};
    // 112 is already whole words: the run is still open at the end and dropped.
    QTest::newRow("112 wide, black to the edge") << 112 << QStringList{"#"} << 10 << QList<QRect>{};
    // At width 16 the last '#' repeats to column 15, so the run from column 8 is still open at the
    // edge and dropped, as in the 112 case; runs [0,2) and [4,7) are closed by white and kept.
    QTest::newRow("runs split by white, last one open")
        << 16 << QStringList{"##..###.#"} << 10 << QList<QRect>{QRect(0, 0, 2, 1), QRect(4, 0, 3, 1)};
    QTest::newRow("single pixels") << 16 << QStringList{".#.#."} << 10
                                   << QList<QRect>{QRect(1, 0, 1, 1), QRect(3, 0, 1, 1)};
    // With window height 2 only "#." (column 0) and ".#." (column 1) count; the black run in the
    // third row is ignored.
    QTest::newRow("rows from the window height on are white")
        << 8 << QStringList{"#.", ".#.", "##."} << 2 << QList<QRect>{QRect(0, 0, 1, 1), QRect(1, 1, 1, 1)};
    // "dl#l." gives black at 0, white at 1, black at 2, then white from 3 on.
    QTest::newRow("dark grey is black, light grey white")
        << 8 << QStringList{"dl#l."} << 10 << QList<QRect>{QRect(0, 0, 1, 1), QRect(2, 0, 1, 1)};
    QTest::newRow("all white") << 20 << QStringList{".", "."} << 10 << QList<QRect>{};
}

// The expected rectangles are merged into one region, so the comparison holds however
// regionFromMask splits or joins its rectangles.
void TestSplash::regionFromMask()
{
    QFETCH(int, width);
    QFETCH(QStringList, rows);
    QFETCH(int, windowHeight);
    QFETCH(QList<QRect>, expected);

    QRegion want;
    for (const QRect& r : expected)
        want += r;
    // The leading "::" calls the free function rather than this slot of the same name.
    const QRegion got = ::regionFromMask(maskOf(width, rows), windowHeight);
    QVERIFY2((got ^ want).isEmpty(), qPrintable(describe(got) + " != " + describe(want)));
}

void TestSplash::versionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    // Fewer than four parts are padded with ".0", more than four are cut to four, and an empty
    // version stays empty.
    QTest::newRow("three parts") << "0.1.0" << "0.1.0.0";
    QTest::newRow("one part") << "2" << "2.0.0.0";
    QTest::newRow("more than four") << "1.2.3.4.5" << "1.2.3.4";
    QTest::newRow("none") << "" << "";
}

void TestSplash::versionText()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(splashVersionText(version), expected);
}

void TestSplash::shippedPicturesShapeTheWindow()
{
    QCoreApplication::setApplicationVersion("0.1.0");
    TfrmZZC010 splash(QStringLiteral(SPLASH_PICTURES_DIR));
    QCOMPARE(splash.objectName(), QStringLiteral("frmZZC010"));
    QCOMPARE(splash.size(), QSize(537, 284));
    QCOMPARE(splash.picture().size(), QSize(537, 284));

    // The mask is 537 wide, so its rows end in added white columns and the
    // shape reaches the last column; the rounded corners are cut away.
    const QRegion shape = splash.shape();
    QCOMPARE(shape.boundingRect(), QRect(0, 0, 537, 284));
    QVERIFY(shape.contains(QPoint(268, 142)));
    // Column 536 is inside: as in the "100 wide" row, 537 is not whole words, so added white
    // columns close the run at the right edge.
    QVERIFY(shape.contains(QPoint(536, 142)));
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(536, 283)));
    QCOMPARE(splash.mask(), shape);

    QCOMPARE(splash.lblProjectName->text(), applicationTitle());
    QCOMPARE(splash.lblProjectShadow->text(), applicationTitle());
    // The shadow is the name's geometry moved one pixel right and one down.
    QCOMPARE(splash.lblProjectShadow->geometry(), splash.lblProjectName->geometry().translated(1, 1));
    // The shadow lies behind the name.
    const QObjectList children = splash.children();
    // Children earlier in the list are painted first, so a lower index puts the shadow underneath.
    QVERIFY(children.indexOf(splash.lblProjectShadow) < children.indexOf(splash.lblProjectName));
    QCOMPARE(splash.lblVersion->text(), QStringLiteral("0.1.0.0"));
    QVERIFY(!splash.lblFooter->text().isEmpty());

    splash.show();
    QVERIFY(splash.isVisible());
    // savePicture returns true without saving when PURCHASING_SCREENSHOTS is unset.
    QVERIFY(testsupport::savePicture(splash, QStringLiteral("ZZC010.png")));
}

void TestSplash::picturesFileHoldsTheDrawings()
{
    // The built MainImg.dat holds the drawings pixel for pixel, black in
    // the mask where the drawing is dark; a copy outlives the splash.
    QImage picture;
    QImage mask;
    {
        TfrmZZC010 splash(QStringLiteral(SPLASH_PICTURES_DIR));
        picture = splash.picture();
        mask = ReadSplashPictures(QStringLiteral(SPLASH_PICTURES_DIR "/MainImg.dat")).mask;
    }
    // Converted to RGB32, the format the picture is checked to have, so the equality compares like
    // with like.
    const QImage drawn = QImage(QStringLiteral(SPLASH_ASSETS_DIR "/splash.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QVERIFY(picture == drawn);
    const QImage drawnMask = QImage(QStringLiteral(SPLASH_ASSETS_DIR "/smask.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(mask.size(), drawnMask.size());
    // The mask is compared by side of grey 128 rather than by exact value, so any dark shade in
    // the drawing matches black in the mask.
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            QCOMPARE(qGray(mask.pixel(x, y)) < 128, qGray(drawnMask.pixel(x, y)) < 128);

    // Written again, the pictures read back the same.
    QTemporaryDir dir;
    const QString file = dir.filePath("MainImg.dat");
    // Writing the drawings afresh and reading them back must give exactly the picture and mask
    // read from the shipped file.
    QVERIFY(WriteSplashPictures(file, drawn, drawnMask));
    const SplashPictures again = ReadSplashPictures(file);
    QVERIFY(again.picture == picture);
    QVERIFY(again.mask == mask);
}

void TestSplash::unreadablePicturesKeepTheWindowHidden_data()
{
    // Every damaged case starts from the shipped file's bytes; if it cannot be opened the data
    // function fails before any row is added.
    QFile shipped(QStringLiteral(SPLASH_PICTURES_DIR "/MainImg.dat"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray good = shipped.readAll();
    // A copy of the good bytes with four bytes at offset `at` overwritten by `value` in host byte
    // order.
    const auto patched = [&good](int at, quint32 value) {
        QByteArray bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };

    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("cut short") << true << good.left(good.size() - 1);
    // The first eight bytes are replaced by the PNG file signature; the rest stays the shipped
    // content.
    QTest::newRow("other file") << true << QByteArray("\x89PNG\r\n\x1a\n").append(good.mid(8));
    QTest::newRow("other version") << true << patched(8, 2);
    // The file size rounded down to a multiple of 16, e.g. 1000 becomes 992, so the value lies
    // within reach of the file's end but the data it points to does not fit.
    QTest::newRow("mask past the end") << true << patched(40, quint32(good.size()) / 16 * 16);
    QTest::newRow("line too short") << true << patched(20, 4);
    QTest::newRow("huge picture") << true << patched(12, 100000);
}

void TestSplash::unreadablePicturesKeepTheWindowHidden()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    // For "missing" nothing is written, so the folder holds no MainImg.dat at all.
    if (present) {
        QFile file(dir.filePath("MainImg.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    TfrmZZC010 splash(dir.path());
    QVERIFY(splash.picture().isNull());
    QVERIFY(splash.shape().isEmpty());
    // The window is shown and painted at once; with no readable pictures it must still not be
    // visible.
    splash.show();
    splash.repaint();
    QVERIFY(!splash.isVisible());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
