#include "ui/HelpWindow.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QScrollArea>
#include <algorithm>
#include <utility>

#include "ui/HelpPages.h"
#include "ui/WindowFont.h"

THelpForm* HelpForm = nullptr;

namespace {

constexpr int ClientWidth = 429;   // pixels
constexpr int ClientHeight = 359;  // pixels
constexpr int ScrollHeight = 357;  // pixels, the visible height of the column
constexpr int TextLeft = 8;        // pixels, left edge of the text labels
constexpr int TextWidth = 400;     // pixels, the labels wrap at this width
constexpr int BottomMargin = 8;    // pixels below the closing note when scrolled to the end
constexpr int ContentRightMargin = 4;  // pixels, keeps the column inside the viewport beside the scroll bar
constexpr int MinimumGap = 3;      // pixels between a wrapped label and the one below it

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    return label;
}

// A label's text: '&' stands for itself, as no label here has an access key.
// The label keeps the wrap width and grows downwards to hold its lines.
void SetWrappedText(QLabel* label, const char* utf8) {
    label->resize(TextWidth, label->height());
    label->setText(QString::fromUtf8(utf8));
    label->resize(TextWidth, label->heightForWidth(TextWidth));
}

}  // namespace

THelpForm::THelpForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help"));
    // A fixed dialog border with the close box as its only button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(OrvelFont(12, false));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(0, 0, ClientWidth, ScrollHeight);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setWidgetResizable(false);

    ScrollContent = new QWidget;
    ScrollContent->setObjectName(QStringLiteral("ScrollContent"));
    HelpLabel1 = MakeLabel(ScrollContent, "HelpLabel1", 116, 4);
    HelpLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    HelpLabel1->setFont(OrvelFont(10, true));
    HelpLabel2 = MakeLabel(ScrollContent, "HelpLabel2", TextLeft, 37);
    HelpLabel3 = MakeLabel(ScrollContent, "HelpLabel3", TextLeft, 68);
    HelpLabel4 = MakeLabel(ScrollContent, "HelpLabel4", TextLeft, 100);
    HelpLabel4b = MakeLabel(ScrollContent, "HelpLabel4b", TextLeft, 146);
    HelpLabel3b = MakeLabel(ScrollContent, "HelpLabel3b", TextLeft, 180);
    HelpLabel5 = MakeLabel(ScrollContent, "HelpLabel5", TextLeft, 214);
    HelpLabel6 = MakeLabel(ScrollContent, "HelpLabel6", TextLeft, 262);
    HelpLabel7 = MakeLabel(ScrollContent, "HelpLabel7", TextLeft, 298);
    HelpLabel7b = MakeLabel(ScrollContent, "HelpLabel7b", TextLeft, 370);
    HelpLabel8 = MakeLabel(ScrollContent, "HelpLabel8", TextLeft, 430);
    for (QLabel* label : {HelpLabel2, HelpLabel3, HelpLabel4, HelpLabel4b, HelpLabel3b, HelpLabel5, HelpLabel6,
                          HelpLabel7, HelpLabel7b, HelpLabel8}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    HelpMore = MakeLabel(ScrollContent, "HelpMore", TextLeft, 480);
    HelpMore->setWordWrap(true);
    HelpMore->setTextFormat(Qt::RichText);
    HelpMore->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(HelpMore, &QLabel::linkActivated, this, [this](const QString& link) {
        for (const HelpPage page : {HelpPage::Log, HelpPage::Reports, HelpPage::Cards}) {
            if (link != HelpPageLink(page)) continue;
            // A window of the modal Help window's own, so that it takes input.
            auto* window = new THelpPageWindow(page, this);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
    });
    ScrollBox1->setWidget(ScrollContent);
    CentreOnScreen(this, owner);
}

void THelpForm::FormActivate() {
    HelpLabel1->setText(QStringLiteral("Orvel"));
    HelpLabel1->adjustSize();

    SetWrappedText(HelpLabel2,
                   "This program calculates the latitude/longitude and area of sunspots. Use the following steps:");
    SetWrappedText(HelpLabel3,
                   "1. Select the correct disk orientation using flip/mirror menu items (via the Disk Orientation "
                   "menu).");
    SetWrappedText(HelpLabel4,
                   "2. Select the correct disk diameter (via the Disk Diameter menu). A set of 6 pre-defined sizes can "
                   "be found together with metric and imperial user defined entries. For the user defined entries, "
                   "use the Disk Diam edit box.");
    SetWrappedText(HelpLabel4b,
                   "3. Select the size of the grid used to calculate the area of sunspots.  There is a choice of 1mm "
                   "by 1mm or 1/25 by 1/25 inch grids (via the Sunspot Grid Size menu).");
    SetWrappedText(HelpLabel3b,
                   "4. Adjust the width of the date and time boxes to suit your windows date and time formats (via "
                   "the Date & Time Display menu)");
    SetWrappedText(HelpLabel5,
                   "5. Select the date.  To change from today's date, click on the day, month or year and then use "
                   "the up/down buttons.  The day can also be changed by entering the required number.");
    SetWrappedText(HelpLabel6,
                   "6. Select the time.  Click on the hours, minutes or seconds and then use the up/down buttons or "
                   "enter in the required number.");
    SetWrappedText(HelpLabel7,
                   "7. Enter the sunspot x and y coordinates in the edit boxes (in mm). Press tab to move between the "
                   "x and y boxes and shift tab to move between the y and x boxes. The origin (0,0) is the centre of "
                   "the solar disk; x is positive towards the right and y is positive towards the top. The sunspot "
                   "latitude and longitude are given to the nearest degree.");
    SetWrappedText(HelpLabel7b,
                   "8. Enter the number of grid squares occupied by the sunspot.  The area is given to the nearest 10 "
                   "millionth of the Sun's visible hemisphere. If the sunspot is more than 60\u00B0 from the centre of "
                   "the disk, the area is given in red to indicate that it could be affected by foreshortening.");
    SetWrappedText(HelpLabel8,
                   "As the date & time box positions, disk orientation disk diameter settings and area grid size are "
                   "saved, it is not necessary to change these for subsequent program runs. Successive tabs move "
                   "between the Date, Time, x, y and area boxes.");

    // The design tops suit a narrow font. A label that wraps to more lines
    // in the font at hand pushes the ones below it down, never over them.
    const std::pair<QLabel*, int> column[] = {
        {HelpLabel2, 37},  {HelpLabel3, 68},  {HelpLabel4, 100}, {HelpLabel4b, 146}, {HelpLabel3b, 180},
        {HelpLabel5, 214}, {HelpLabel6, 262}, {HelpLabel7, 298}, {HelpLabel7b, 370}, {HelpLabel8, 430}};
    int bottom = HelpLabel1->geometry().bottom() + 1;
    for (const auto& [label, designTop] : column) {
        label->move(TextLeft, std::max(designTop, bottom + MinimumGap));
        bottom = label->geometry().bottom() + 1;
    }
    QStringList links;
    for (const HelpPage page : {HelpPage::Log, HelpPage::Reports, HelpPage::Cards})
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(HelpPageLink(page), HelpPageTitle(page));
    HelpMore->resize(TextWidth, HelpMore->height());
    HelpMore->setText(QStringLiteral("More: ") + links.join(QStringLiteral(" \u00B7 ")));
    HelpMore->resize(TextWidth, HelpMore->heightForWidth(TextWidth));
    HelpMore->move(TextLeft, bottom + 2 * MinimumGap + 4);
    bottom = HelpMore->geometry().bottom() + 1;
    // The column is as tall as its lowest label, so the closing note is reached by scrolling.
    ScrollContent->resize(TextLeft + TextWidth + ContentRightMargin, bottom + BottomMargin);
}

bool THelpForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(e);
}

// Filled as it is shown too, for a desktop that does not activate a new window.
void THelpForm::showEvent(QShowEvent* e) {
    FormActivate();
    QDialog::showEvent(e);
}

void ShowHelpWindow(QWidget* owner) {
    auto* form = new THelpForm(owner);
    HelpForm = form;
    form->exec();
    HelpForm = nullptr;
    delete form;
}
