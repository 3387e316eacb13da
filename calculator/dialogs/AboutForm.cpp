/*
 * Builds the about dialog: a sunken panel with the icon, name, version, author and an animated
 * name, and an OK button below it. Two TLinkLabel widgets emit clicked when left-clicked or on
 * Space/Enter. The dialog sends those signals to slots that open the change log or a mailto URL
 * through the injected TUrlOpener. A QTimer advances a TNameAnimation each tick, and the timer
 * runs only between showEvent and hideEvent. The layout's fixed-size constraint and the animation
 * label's minimum width, measured over every animation step, keep the window the same size
 * throughout.
 */
#include "AboutForm.h"

#include "DialogPlacement.h"
#include "FormulaFonts.h"
#include "ShippedFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

const QString TAboutBox::ProductNameText = QStringLiteral("Zerafin");
const QString TAboutBox::VersionText = QStringLiteral("版本：6.5.0");
const QString TAboutBox::AuthorName = QStringLiteral("Zerafin 开发组");
const QString TAboutBox::AuthorMailAddress = QStringLiteral("zerafin-dev@example.org");

namespace {

// The first family in the list that is installed is used, so the list runs from the preferred
// Kai-style CJK face to common fallbacks.
QFont AnimationFont() {
    QFont font;
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi_GB2312"),
                      QStringLiteral("KaiTi"), QStringLiteral("STKaiti"),
                      QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(29);
    font.setBold(true);
    return font;
}

// QLabel draws its text in the WindowText role; only that role is changed, and the label keeps
// every other colour it inherits.
void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    // Tab can reach the label, but a mouse click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    SetTextColour(this, Qt::blue);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first. The signal fires only for a left button released with the
    // pointer still inside, so dragging off the label cancels the click, as on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is consumed here. This also keeps Enter on a focused link from reaching the
        // dialog and pressing its default OK button.
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

// QLabel draws no focus frame, so the style's focus rectangle is painted over the label when it
// has keyboard focus; without it, a Tab user cannot see which link Space would activate.
void TLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// The window flags leave out minimise and maximise; the fixed-size hint, together with the
// layout's size constraint, keeps the dialog from being resized.
TAboutBox::TAboutBox(QString changeLogPath, TUrlOpener openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Animation(ProductNameText), changeLogPath_(std::move(changeLogPath)),
      openUrl_(std::move(openUrl)) {
    setObjectName("AboutBox");
    setWindowTitle("关于Zerafin");
    setFont(ChineseUiFont(12));

    pnlAbout = new QFrame(this);
    pnlAbout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlAbout->setLineWidth(1);
    ProgramIcon = new QLabel(pnlAbout);
    ProgramIcon->setFixedSize(IconSize, IconSize);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProductName = new QLabel(ProductNameText, pnlAbout);
    ProductName->setObjectName("ProductName");
    // Starts from the dialog's own font, so the product name keeps its family and changes only its
    // size and weight.
    QFont nameFont = font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    ProductName->setFont(nameFont);
    SetTextColour(ProductName, Qt::red);
    Version = new TLinkLabel(VersionText, pnlAbout);
    Version->setObjectName("Version");
    Version->setToolTip("查看版本历史 (ChangeLog.txt)");
    lblAuthor = new QLabel("作者：", pnlAbout);
    lblLink = new TLinkLabel(AuthorName, pnlAbout);
    lblLink->setObjectName("lblLink");
    lblLink->setToolTip(AuthorMailAddress);
    // Shows the first character straight away, so the label is not empty during the first timer
    // interval.
    lblNameAnimation = new QLabel(Animation.Initial(), pnlAbout);
    lblNameAnimation->setObjectName("lblNameAnimation");
    lblNameAnimation->setFont(AnimationFont());
    lblNameAnimation->setAlignment(Qt::AlignCenter);
    SetTextColour(lblNameAnimation, Qt::red);
    {
        // Wide enough for the spread-out steps, so the dialog never changes its size.
        const QFontMetrics metrics(lblNameAnimation->font());
        // A separate probe walks the steps, so the dialog's own Animation stays at step 0. The
        // loop runs size()+1 times, once for each step. For a 7-character name, steps 0 to 6 each
        // give 13 characters (one shown and 6 × 2 blanks), and step 7 gives the whole name; the
        // widest of these sets the minimum.
        TNameAnimation probe(ProductNameText);
        int widest = 0;
        for (int i = 0; i <= ProductNameText.size(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(probe.Next()));
        lblNameAnimation->setMinimumSize(widest + 8, metrics.height() + 6);
    }

    auto* panel = new QGridLayout(pnlAbout);
    panel->setContentsMargins(12, 12, 12, 10);
    panel->setHorizontalSpacing(12);
    // The icon spans rows 0 to 2 of column 0. The text rows use columns 1 and 2, and only column 2
    // stretches, so the text stays next to the icon. The animation takes the full width of row 3.
    panel->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
    panel->addWidget(ProductName, 0, 1, 1, 2);
    panel->addWidget(Version, 1, 1, 1, 2);
    auto* author = new QHBoxLayout;
    // Zero spacing makes the label and the author link read as one line of text.
    author->setSpacing(0);
    author->addWidget(lblAuthor);
    author->addWidget(lblLink);
    author->addStretch(1);
    panel->addLayout(author, 2, 1, 1, 2);
    panel->setColumnStretch(2, 1);
    panel->addWidget(lblNameAnimation, 3, 0, 1, 3);

    OKButton = new QPushButton("确定", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(pnlAbout);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The dialog is fixed at its layout's size hint; it cannot be resized and does not grow when
    // label texts change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The links join the Tab chain only because TLinkLabel accepts Tab focus; OK comes first, and
    // showEvent also focuses it.
    setTabOrder(OKButton, Version);
    setTabOrder(Version, lblLink);

    // The timer is owned by the dialog and is started only by showEvent.
    animationTimer = new QTimer(this);
    animationTimer->setInterval(AnimationInterval);
    connect(animationTimer, &QTimer::timeout, this, &TAboutBox::AnimationTick);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Version, &TLinkLabel::clicked, this, &TAboutBox::VersionClick);
    connect(lblLink, &TLinkLabel::clicked, this, &TAboutBox::lblLinkClick);
    adjustSize();
}

QString TAboutBox::ChangeLogFilePath() {
    return ShippedFilePath("ChangeLog.txt");
}

TAboutBox::TUrlOpener TAboutBox::SystemUrlOpener() {
    // The bool that QDesktopServices::openUrl returns is what VersionClick and lblLinkClick test
    // to decide whether to show a message.
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// The address goes in the path and the subject in the query, which gives a URL of the form
// mailto:address?subject=title.
QUrl TAboutBox::AuthorMailUrl() {
    QUrl url;
    url.setScheme("mailto");
    url.setPath(AuthorMailAddress);
    QUrlQuery query;
    query.addQueryItem("subject", "关于Zerafin");
    url.setQuery(query);
    return url;
}

void TAboutBox::showEvent(QShowEvent* event) {
    // A non-spontaneous show comes from show() or exec() in the program. A show sent by the window
    // system, such as after a restore, skips this block and keeps the position and focus the user
    // left.
    if (!event->spontaneous()) {
        // The program's icon is the application's, set once the program has started.
        const QIcon icon = QApplication::windowIcon();
        // With no application icon set, an empty pixmap clears the label.
        ProgramIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(IconSize, IconSize));
        // Centring here uses the size that adjustSize fixed in the constructor.
        CentreOnScreen(*this);
        OKButton->setFocus();
    }
    // The animation moves only while someone can see it; its step is kept in between.
    animationTimer->start();
    QDialog::showEvent(event);
}

void TAboutBox::hideEvent(QHideEvent* event) {
    animationTimer->stop();
    QDialog::hideEvent(event);
}

void TAboutBox::AnimationTick() {
    // The minimum size set in the constructor absorbs the changing text width, so these updates
    // never resize the dialog.
    lblNameAnimation->setText(Animation.Next());
}

void TAboutBox::VersionClick() {
    if (!QFileInfo::exists(changeLogPath_)) return; // nothing to show, nothing to say
    // A local-file URL lets the desktop open the change log in its default viewer; if it fails,
    // the path is shown with native separators.
    if (!openUrl_(QUrl::fromLocalFile(changeLogPath_)))
        QMessageBox::warning(this, "提示",
                             "无法打开版本历史：\n" + QDir::toNativeSeparators(changeLogPath_));
}

void TAboutBox::lblLinkClick() {
    // When no mail program takes the URL, the address is shown so the user can write by hand.
    if (!openUrl_(AuthorMailUrl()))
        QMessageBox::information(this, "提示",
                                 "没有找到邮件程序。请写信到：\n" + AuthorMailAddress);
}
