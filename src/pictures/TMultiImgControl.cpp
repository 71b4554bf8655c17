// The picture field: its parts, its state, its layout and its record binding. The commands of its speed
// bar and menu are in TMultiImgControlCommands.cpp.
#include "TMultiImgControl.h"

#include "controls/HelpPages.h"
#include "dbase/Table.h"
#include "PictureGeometry.h"
#include "SaneScanner.h"
#include "SpeedBarGlyphs.h"
#include "store/ColumnValues.h"
#include "StoredPicture.h"
#include "TImageView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using pictures::StoredPicture;

namespace {

// When there is no picture, the empty view is made this many pixels smaller than the viewport in
// each direction.
constexpr int viewMargin = 4;
constexpr int buttonMargin = 4;
const QString defaultHint = QStringLiteral("Graphical Field - Right Click to display Popup Menu");

} // namespace

// Image is created without a parent; setWidget puts it inside the scroll area. buildSpeedBar must
// run before updateButtons and setSpeedBarHeight, which dereference every entry of m_buttons.
TMultiImgControl::TMultiImgControl(QWidget* parent)
    : QFrame(parent), ScrollBox(new QScrollArea(this)), Panel(new QFrame(this)), Image(new TImageView)
{
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidget(Image);
    // Not resizable, because layoutPicture sets the size of Image itself for each of its three
    // cases.
    ScrollBox->setWidgetResizable(false);
    // The filter lets eventFilter re-lay out the picture whenever the scroll area changes size.
    ScrollBox->installEventFilter(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScrollBox, 1);
    layout->addWidget(Panel);
    buildSpeedBar();

    setToolTip(defaultHint);
    setFocusPolicy(Qt::StrongFocus);
    // The default width equals smallestWidthWithSpeedBar, so the speed bar is shown at the default
    // size.
    resize(defaultWidth, defaultHeight);
    updateButtons();
    updateSpeedBar();
}

void TMultiImgControl::buildSpeedBar()
{
    struct ButtonSpec
    {
        int number;
        const char* hint;
        void (TMultiImgControl::*command)();
    };
    // The numbers give the object names Btn1 to Btn10 and the slots in m_buttons, while the order
    // of the array gives the order on the bar, so Screen Capture (8) sits before Print (6) and
    // Scan (7). Each number from 1 to 10 appears once, so every slot of m_buttons is filled.
    static const ButtonSpec specs[] = {
        {1, "Clear", &TMultiImgControl::clear},
        {2, "Load", &TMultiImgControl::loadWithDialog},
        {3, "Save", &TMultiImgControl::saveWithDialog},
        {4, "Copy", &TMultiImgControl::copyToClipboard},
        {5, "Paste", &TMultiImgControl::pasteFromClipboard},
        {8, "Screen Capture", &TMultiImgControl::captureScreen},
        {6, "Print", &TMultiImgControl::printWithDialog},
        {7, "Scan", &TMultiImgControl::scan},
        {9, "Full Screen", &TMultiImgControl::showPictureFullScreen},
        {10, "Auto Stretch", &TMultiImgControl::toggleAutoStretch},
    };
    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    for (const ButtonSpec& spec : specs) {
        auto* button = new QToolButton(Panel);
        button->setObjectName(QStringLiteral("Btn%1").arg(spec.number));
        button->setToolTip(QString::fromLatin1(spec.hint));
        button->setFont(QFont(QStringLiteral("Arial"), 8));
        // Only Auto Stretch (10) keeps a checked state, which updateButtons sets from
        // m_autoStretch.
        button->setCheckable(spec.number == 10);
        connect(button, &QToolButton::clicked, this, spec.command);
        row->addWidget(button);
        m_buttons[static_cast<std::size_t>(spec.number - 1)] = button;
    }
    row->addStretch();
    // Applies the stored height to the buttons just made, giving them their sizes and icons.
    setSpeedBarHeight(m_speedBarHeight);
}

void TMultiImgControl::setSpeedBarHeight(int height)
{
    m_speedBarHeight = height;
    Panel->setFixedHeight(height);
    // For the default height of 24 the buttons are 20 by 20 with 16 by 16 icons, and button i+1
    // gets the glyph XBITMAP_i+1, so glyph numbers follow button numbers and not bar positions.
    const int side = std::max(1, height - buttonMargin);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setFixedSize(side, side);
        m_buttons[i]->setIconSize(QSize(side - buttonMargin, side - buttonMargin));
        m_buttons[i]->setIcon(
            pictures::speedBarGlyph(QStringLiteral("XBITMAP_%1").arg(i + 1), side - buttonMargin));
    }
}

void TMultiImgControl::setSpeedBarVisible(bool visible)
{
    m_speedBarVisible = visible;
    updateSpeedBar();
}

bool TMultiImgControl::isSpeedBarShown() const
{
    // isHidden reports the panel's own state, which is right even while the control itself is not
    // yet shown.
    return !Panel->isHidden();
}

void TMultiImgControl::updateSpeedBar()
{
    // The bar shows only when the property allows it, the user has not hidden it from the menu,
    // and the control is at least smallestWidthWithSpeedBar wide.
    Panel->setVisible(m_speedBarVisible && !m_barHiddenByUser && width() >= smallestWidthWithSpeedBar);
}

QMenu* TMultiImgControl::popupMenu()
{
    // Built on first use; m_ownMenu marks it as the control's, which updateMenu keeps up to date
    // and setPopupMenu deletes.
    if (!m_popupMenu) {
        m_popupMenu = createPopupMenu();
        m_ownMenu = true;
    }
    return m_popupMenu;
}

void TMultiImgControl::setPopupMenu(QMenu* menu)
{
    // Only the control's own menu is deleted, and m_items is reset so that no pointers to its
    // actions remain. Passing nullptr makes popupMenu build a fresh menu of its own next time.
    if (m_ownMenu)
        delete m_popupMenu;
    m_items = {};
    m_popupMenu = menu;
    m_ownMenu = false;
}

QMenu* TMultiImgControl::createPopupMenu()
{
    auto* menu = new QMenu(this);
    // Adds an action and connects it to a member function or a lambda, returning it so the items
    // that updateMenu changes can be kept.
    const auto item = [this, menu](const char* text, auto command) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    m_items.clear = item("&Clear", &TMultiImgControl::clear);
    m_items.load = item("&Load", &TMultiImgControl::loadWithDialog);
    item("&Save", &TMultiImgControl::saveWithDialog);
    item("C&opy", &TMultiImgControl::copyToClipboard);
    m_items.paste = item("P&aste", &TMultiImgControl::pasteFromClipboard);
    m_items.capture = item("Sc&reen Capture", &TMultiImgControl::captureScreen);
    item("&Print", &TMultiImgControl::printWithDialog);
    m_items.scan = item("Sca&n", &TMultiImgControl::scan);
    m_items.selectScanner = item("S&elect Scanner", &TMultiImgControl::selectScanner);
    item("&Full Screen", &TMultiImgControl::showPictureFullScreen);
    m_items.autoStretch = item("A&uto Stretch", &TMultiImgControl::toggleAutoStretch);
    m_items.autoStretch->setCheckable(true);
    m_items.toolBar = item("&Hide Toolbar", [this] {
        // Toggles: if the bar is shown, the user hides it; if it is hidden for any reason, the
        // user's hiding is cleared, and the bar then shows only if the width also allows it.
        m_barHiddenByUser = isSpeedBarShown();
        updateSpeedBar();
    });
    menu->addSeparator();
    m_items.help = item("&Help", [this] { help::showContext(property("helpContext").toInt()); });
    connect(menu, &QMenu::aboutToShow, this, &TMultiImgControl::updateMenu);
    return menu;
}

void TMultiImgControl::updateMenu()
{
    // A menu given by the window has none of these items, so it is left as it is.
    if (!m_ownMenu)
        return;
    // The item disappears when the SpeedBarVisible property turns the bar off, since the user
    // could not bring it back.
    m_items.toolBar->setVisible(m_speedBarVisible);
    m_items.toolBar->setText(isSpeedBarShown() ? QStringLiteral("Hide &Tool Bar")
                                               : QStringLiteral("Show &Tool Bar"));
    const bool scanning = isScannerAvailable() && !m_readOnly;
    m_items.scan->setEnabled(scanning);
    m_items.selectScanner->setEnabled(scanning);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    m_items.paste->setEnabled(!m_readOnly && clipboard && clipboard->hasImage());
    m_items.clear->setEnabled(!m_readOnly);
    m_items.load->setEnabled(!m_readOnly);
    m_items.capture->setEnabled(!m_readOnly);
    m_items.autoStretch->setChecked(m_autoStretch);
    m_items.help->setEnabled(property("helpContext").toInt() > 0);
}

void TMultiImgControl::updateButtons()
{
    // Clear, Load, Paste and Screen Capture change the picture; Save, Copy, Print and Full Screen
    // stay usable while read-only.
    for (int number : {1, 2, 5, 8})
        button(number)->setEnabled(!m_readOnly);
    button(7)->setEnabled(isScannerAvailable() && !m_readOnly);
    button(10)->setChecked(m_autoStretch);
}

void TMultiImgControl::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateButtons();
}

void TMultiImgControl::setScanner(pictures::SaneScanner* scanner)
{
    m_scanner = scanner;
    updateButtons();
}

bool TMultiImgControl::isScannerAvailable() const
{
    // Without a scanner of its own, the control uses the shared one, as do scan and selectScanner.
    return (m_scanner ? *m_scanner : pictures::SaneScanner::shared()).isAvailable();
}

void TMultiImgControl::setAutoStretch(bool on)
{
    m_autoStretch = on;
    updateButtons();
    layoutPicture();
}

void TMultiImgControl::layoutPicture()
{
    const QSize box = ScrollBox->maximumViewportSize();
    const bool stretch = m_autoStretch && !m_picture.isNull();
    Image->setStretched(stretch);
    if (m_picture.isNull())
        Image->resize((box - QSize(viewMargin, viewMargin)).expandedTo(QSize(0, 0)));
    else if (stretch)
        Image->resize(pictures::fittedSize(m_picture.size(), box));
    else
        Image->resize(m_picture.size());
}

void TMultiImgControl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateSpeedBar();
}

bool TMultiImgControl::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll area does not resize Image itself, so the picture is laid out again for every
    // resize of the scroll area.
    if (watched == ScrollBox && event->type() == QEvent::Resize)
        layoutPicture();
    return QFrame::eventFilter(watched, event);
}

void TMultiImgControl::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    showFocus(true);
}

void TMultiImgControl::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    showFocus(false);
}

// The picture box draws its frame in the highlight colour while the control has the keyboard focus, at the
// width of its usual frame, so that the picture does not move.
void TMultiImgControl::showFocus(bool focused)
{
    static const int usualStyle = QFrame::StyledPanel | QFrame::Sunken;
    if (focused) {
        // The box frame takes the width of the usual styled frame, so the viewport and the picture
        // stay where they were.
        const int width = ScrollBox->frameWidth();
        QPalette palette = ScrollBox->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        ScrollBox->setPalette(palette);
        ScrollBox->setFrameStyle(QFrame::Box | QFrame::Plain);
        ScrollBox->setLineWidth(width);
    } else {
        // A default palette drops the highlight colour set while the control had the focus.
        ScrollBox->setPalette(QPalette());
        ScrollBox->setFrameStyle(usualStyle);
        ScrollBox->setLineWidth(1);
    }
}

void TMultiImgControl::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Disabled by its window, the control turns read-only and enables itself again, so that the picture
    // can still be scrolled, copied, printed and shown full screen.
    if (event->type() == QEvent::EnabledChange && !m_enablingItself && !isEnabled() &&
        testAttribute(Qt::WA_ForceDisabled)) {
        setReadOnly(true);
        m_enablingItself = true;
        setEnabled(true);
        m_enablingItself = false;
    }
}

void TMultiImgControl::contextMenuEvent(QContextMenuEvent* event)
{
    popupMenu()->exec(event->globalPos());
}

bool TMultiImgControl::isEmpty() const
{
    // An unchanged value whose bytes decode to no picture still counts as not empty, because
    // m_stored holds bytes; once the picture has been changed, only the null image decides.
    return m_picture.isNull() && (m_differsFromStored || m_stored.isEmpty());
}

void TMultiImgControl::showPicture(const QImage& picture)
{
    m_picture = picture;
    // Drops the cached encoding, so pictureData encodes the new picture the next time it is asked.
    m_encoded.clear();
    Image->setPicture(picture);
    layoutPicture();
    emit pictureChanged();
}

void TMultiImgControl::markChanged(bool fromFile)
{
    // A picture from a file counts as loaded, not modified, but both kinds differ from the stored
    // value.
    m_modified = !fromFile;
    m_loadedFromFile = fromFile;
    m_differsFromStored = true;
}

void TMultiImgControl::clear()
{
    m_fileName.clear();
    markChanged(false);
    showPicture({});
}

void TMultiImgControl::setPicture(const QImage& picture)
{
    markChanged(false);
    showPicture(StoredPicture::asBitmap(picture));
}

QByteArray TMultiImgControl::pictureData() const
{
    // An unchanged picture gives back the stored bytes exactly; a changed one is encoded once,
    // with the header the last stored value had, and cached in m_encoded until the picture changes
    // or is stored.
    if (!m_differsFromStored)
        return m_stored;
    if (m_picture.isNull())
        return {};
    if (m_encoded.isEmpty())
        m_encoded = StoredPicture::encode(m_picture, m_storedWithHeader);
    return m_encoded;
}

void TMultiImgControl::setPictureData(const QByteArray& stored)
{
    m_stored = stored;
    m_storedAt = {};
    // Remembered so that pictureData encodes a changed picture in the same form as the value it
    // replaces.
    m_storedWithHeader = StoredPicture::hasHeader(stored);
    m_differsFromStored = false;
    m_modified = false;
    m_loadedFromFile = false;
    showPicture(StoredPicture::decode(stored));
}

void TMultiImgControl::loadFromColumn(const dbase::Table& table, int column)
{
    setPictureData(store::columnBlob(table, column));
    // setPictureData resets m_storedAt, so the place has to be set after it.
    m_storedAt = {table.path(), table.recordNumber(), column};
}

bool TMultiImgControl::differsFrom(const dbase::Table& table, int column) const
{
    // A loaded value counts as different unless its table path, record number and column all match
    // the table's current row and this column.
    return m_differsFromStored || m_storedAt != Place{table.path(), table.recordNumber(), column};
}

void TMultiImgControl::storeToColumn(dbase::Table& table, int column)
{
    const Place target{table.path(), table.recordNumber(), column};
    if (differsFrom(table, column)) {
        QByteArray value = m_stored;
        bool withHeader = m_storedWithHeader;
        if (m_differsFromStored) {
            // A changed picture takes the header from the column's type, not from the value it was
            // loaded with.
            withHeader =
                table.fieldDescriptor(static_cast<std::size_t>(column)).type == dbase::FieldType::General;
            value = StoredPicture::encode(m_picture, withHeader);
        }
        store::setColumnBlob(table, column, value);
        m_stored = value;
        m_storedWithHeader = withHeader;
        m_differsFromStored = false;
        m_encoded.clear();
    }
    // An appended row has its number only once it is posted; its place is known from the next load.
    m_storedAt = target.record ? target : Place{};
    m_modified = false;
}
