// The field controls of the record pages as the collector works them with the mouse.
#include "editors/TLookup.h"
#include "pictures/TDbMultiImgControl.h"
#include "pictures/TImageView.h"
#include "RecordWindowFixture.h"
#include "TestFiles.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QTabWidget>

namespace {

constexpr int smallPictureColumn = 11; // field 10

// Fills a solid image of the given size and encodes it as BMP bytes through a QBuffer. This is the
// form written into the picture column.
QByteArray bitmap(const QSize& size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Asks the box's own style where the drop-down arrow sits, so the click lands on the arrow and not
// on the text area. The editable flag is copied because it changes that layout.
QPoint arrowOf(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box).center();
}

} // namespace

TEST_F(RecordWindowTest, OneClickOnTheArrowOfAListFieldOpensItsList)
{
    seed({"Penny Black"});
    TForm1& window = open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* country = field<TLookup>(2);
    ASSERT_NE(country, nullptr);
    country->addItem("France");
    country->addItem("Italy");
    // Focus starts elsewhere, so the click on the arrow also has to move focus to the list field.
    field<QLineEdit>(1)->setFocus();
    ASSERT_FALSE(country->hasFocus());

    // The first opening of a list made its drop-down, which closed again at once.
    QTest::mouseClick(country, Qt::LeftButton, {}, arrowOf(country));
    EXPECT_TRUE(QTest::qWaitFor([country] { return country->view()->isVisible(); }, 1000));
    // The extra 100 ms after the list first appears catches a drop-down that would close again
    // right after opening.
    QTest::qWait(100);
    EXPECT_TRUE(country->view()->isVisible()) << "the list stays open after the first click";
    country->hidePopup();
}

TEST_F(RecordWindowTest, TheSmallPictureFitsALargeStampAndAutoStretchIsKeptPerField)
{
    seed({"Penny Black"});
    {
        dbase::Table table;
        table.open(session.folders.database.toStdString(), "data.dbf");
        table.first();
        table.edit();
        // 1600 by 1200 is 4:3, the ratio checked below as width × 3 == height × 4.
        store::setColumnBlob(table, smallPictureColumn, bitmap({1600, 1200}));
        table.post();
    }
    open();
    auto* small = field<TDbMultiImgControl>(10);
    auto* large = field<TDbMultiImgControl>(28);
    EXPECT_TRUE(small->isAutoStretch()) << "fitted by default";
    EXPECT_FALSE(large->isAutoStretch());
    const QSize box = small->ScrollBox->maximumViewportSize();
    EXPECT_LE(small->Image->width(), box.width());
    EXPECT_LE(small->Image->height(), box.height());
    EXPECT_EQ(small->Image->width() * 3, small->Image->height() * 4) << "in its proportion";

    // Each field keeps its own choice across a restart.
    small->toggleAutoStretch();
    large->toggleAutoStretch();
    closeWindow();
    // One line per field, with CRLF endings: field number, then 1 for stretch on or 0 for off.
    EXPECT_EQ(readFile(session.folders.settings + "/stretch.dat"), QByteArray("10=0\r\n28=1\r\n"));
    open();
    EXPECT_FALSE(field<TDbMultiImgControl>(10)->isAutoStretch());
    EXPECT_TRUE(field<TDbMultiImgControl>(28)->isAutoStretch());
    // With stretch off, the picture shows at its stored 1600 by 1200.
    EXPECT_EQ(field<TDbMultiImgControl>(10)->Image->size(), QSize(1600, 1200)) << "natural size";
}
