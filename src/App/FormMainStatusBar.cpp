// The main window's status bar: the computer's figures (address, memory), the database's
// connection, the version, and the notes told on it (a camera's loss, the last result).
#include "App/FormMain.h"

#include <QProgressBar>
#include <QScreen>

#include "App/FormMainParts.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/SystemHelpers.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Navigation/StatusBar.h"

using namespace FormMainParts;

// The status bar's panels ask for more than the designed width; where the screen has room the
// window opens wide enough to show them whole, on a narrower screen it stays within the screen
// and the panels give way.
void TFormMain::fitDesignedSizeToStatusBar()
{
    int wanted = qMax(width(), dxStatusBar1->sizeHint().width());
    if (const QScreen *shown = screen())
        wanted = qMin(wanted, shown->availableGeometry().width());
    resize(qMax(width(), wanted), height());
}

void TFormMain::createStatusBar()
{
    dxStatusBar1 = new Ui::StatusBar(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    setStatusBar(dxStatusBar1);
    using Ellipsis = Ui::StatusTextPanel::Ellipsis;
    dxStatusBar1->addKeyboardPanel();
    // Room for each figure with its label ("Address: ", "Memory: ", "Free: ").
    dxStatusBar1->addTextPanel(170, Qt::AlignCenter);
    dxStatusBar1->addTextPanel(135, Qt::AlignCenter);
    dxStatusBar1->addTextPanel(135, Qt::AlignCenter);
    cxProgressBarMemoryLoad = new QProgressBar;
    cxProgressBarMemoryLoad->setObjectName(QStringLiteral("cxProgressBarMemoryLoad"));
    cxProgressBarMemoryLoad->setRange(0, 100);
    cxProgressBarMemoryLoad->setTextVisible(false);
    cxProgressBarMemoryLoad->setToolTip(QStringLiteral("% Memory Used"));
    dxStatusBar1->addContainerPanel(150, cxProgressBarMemoryLoad);
    dxStatusBar1->addTextPanel(400, Qt::AlignCenter, Ellipsis::Path)->setPanelText(QStringLiteral("Database Driver Name"));
    // The version panel gives the labels their room: the bar as a whole, which sets the
    // window's width, stays as wide as before.
    dxStatusBar1->addTextPanel(110, Qt::AlignRight | Qt::AlignVCenter)->setPanelText(QStringLiteral("0.0.0.0"));
    dxStatusBar1->addTextPanel(1);
    // Shown only while there is a camera note, in the room of the memory gauge, which goes for
    // as long: the other panels keep their widths and the window its own.
    dxStatusBar1->addTextPanel(190, Qt::AlignCenter)->hide();
    // The last result told (printed, filed, sent, not sent), at the start of the bar until the
    // next one; room for its first words at least.
    dxStatusBar1->addNotePanel(fontMetrics().averageCharWidth() * 40);
    // On a small screen the computer's figures make way for the data source and the version.
    dxStatusBar1->setGiveWayOrder({PanelTotalMemory, PanelAvailableMemory, PanelAddress});
}

void TFormMain::showCameraNote(const QString &text, int timeoutMs)
{
    Ui::StatusBar *bar = dxStatusBar1;
    const auto show = [bar](const QString &shown) { bar->showTextInPlaceOf(PanelCameraNote, shown, PanelMemoryLoad); };
    show(text);
    Ui::StatusTextPanel *note = bar->textPanel(PanelCameraNote);
    if (timeoutMs > 0 && !text.isEmpty())
        QTimer::singleShot(timeoutMs, note, [note, text, show] {
            if (note->panelText() == text)
                show(QString());
        });
}

void TFormMain::showResultNote(const QString &text)
{
    // One line on the bar; the tooltip keeps the text as it was told.
    dxStatusBar1->setNoteText(text.simplified());
    dxStatusBar1->textPanel(PanelResultNote)->setToolTip(text);
}

void TFormMain::TimerUpdateRAMUsageTimer()
{
    if (Ui::IsTerminating())
        return;
    dxStatusBar1->textPanel(PanelAvailableMemory)->setPanelText(QStringLiteral("Free: ") + GetAvailablePhysicalMemoryText());
    cxProgressBarMemoryLoad->setValue(GetMemoryLoad());
    cxProgressBarMemoryLoad->setToolTip(QStringLiteral("%1 %").arg(cxProgressBarMemoryLoad->value()));
}

void TFormMain::showConnectionStatus(const QString &text)
{
    if (Ui::IsTerminating())
        return;
    dxStatusBar1->textPanel(PanelConnection)->setPanelText(text);
    repaint();
}
