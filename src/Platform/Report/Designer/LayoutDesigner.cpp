#include "Platform/Report/Designer/LayoutDesigner.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Sys/FileWriter.h"
#include "Platform/Ui/MessageDialog.h"

namespace Report {

LayoutDesigner::LayoutDesigner(const QString &fileName, QWidget *parent)
    : QDialog(parent), m_document(std::make_unique<DesignerDocument>(fileName))
{
    setObjectName(QStringLiteral("LayoutDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 720);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *saveAction = toolBar->addAction(tr("Save"), this, &LayoutDesigner::save);
    saveAction->setObjectName(QStringLiteral("ActionSave"));
    saveAction->setShortcut(QKeySequence::Save);
    QAction *saveAsAction = toolBar->addAction(tr("Save As..."), this, &LayoutDesigner::saveAs);
    saveAsAction->setObjectName(QStringLiteral("ActionSaveAs"));
    toolBar->addSeparator();
    QAction *undo = m_document->undoStack().createUndoAction(this, tr("Undo"));
    undo->setObjectName(QStringLiteral("ActionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document->undoStack().createRedoAction(this, tr("Redo"));
    redo->setObjectName(QStringLiteral("ActionRedo"));
    redo->setShortcut(QKeySequence::Redo);
    toolBar->addAction(undo);
    toolBar->addAction(redo);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(tr("Zoom "), toolBar));
    m_zoom = new QComboBox(toolBar);
    m_zoom->setObjectName(QStringLiteral("ZoomBox"));
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoom->setCurrentIndex(2);
    toolBar->addWidget(m_zoom);

    m_pages = new QTabWidget(this);
    for (Page *page : m_document->layout().reportPages()) {
        auto *scroll = new QScrollArea(m_pages);
        scroll->setBackgroundRole(QPalette::Dark);
        scroll->setWidget(new DesignerCanvas(*m_document, *page, scroll));
        m_pages->addTab(scroll, page->name);
    }
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] {
        for (int i = 0; i < m_pages->count(); ++i)
            static_cast<DesignerCanvas *>(static_cast<QScrollArea *>(m_pages->widget(i))->widget())
                ->setZoom(m_zoom->currentData().toDouble());
    });

    m_status = new QLabel(this);
    auto *status = new QStatusBar(this);
    status->addWidget(m_status, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(status);

    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this, &LayoutDesigner::updateTitle);
    auto showSelection = [this] {
        DesignerCanvas *canvas = currentCanvas();
        if (!canvas || canvas->selection().empty()) {
            m_status->clear();
            return;
        }
        const LayoutObject &o = *canvas->selection().front();
        m_status->setText(canvas->selection().size() > 1
                              ? tr("%n objects selected", nullptr, int(canvas->selection().size()))
                              : tr("%1   left %2  top %3  width %4  height %5 (cm)")
                                    .arg(o.name)
                                    .arg(o.left / PixelsPerMm / 10, 0, 'f', 2)
                                    .arg(o.top / PixelsPerMm / 10, 0, 'f', 2)
                                    .arg(o.width / PixelsPerMm / 10, 0, 'f', 2)
                                    .arg(o.height / PixelsPerMm / 10, 0, 'f', 2));
    };
    for (int i = 0; i < m_pages->count(); ++i)
        connect(static_cast<DesignerCanvas *>(static_cast<QScrollArea *>(m_pages->widget(i))->widget()),
                &DesignerCanvas::selectionChanged, this, showSelection);
    connect(m_document.get(), &DesignerDocument::changed, this, showSelection);
    updateTitle();
}

LayoutDesigner::~LayoutDesigner() = default;

DesignerCanvas *LayoutDesigner::currentCanvas() const
{
    auto *scroll = static_cast<QScrollArea *>(m_pages->currentWidget());
    return scroll ? static_cast<DesignerCanvas *>(scroll->widget()) : nullptr;
}

QString LayoutDesigner::fileName() const
{
    return m_document->fileName();
}

void LayoutDesigner::updateTitle()
{
    setWindowTitle(tr("Report Designer - %1%2")
                       .arg(QFileInfo(m_document->fileName()).fileName(), m_document->isModified() ? QStringLiteral(" *") : QString()));
}

void LayoutDesigner::tellSaveFailure(const QString &reason)
{
    Ui::MessageDlg(tr("The layout could not be saved. The file stays as it was.\n\n%1").arg(reason),
                   Ui::MsgDlgType::Error, Ui::mbOK);
}

bool LayoutDesigner::save()
{
    try {
        m_document->save();
    } catch (const Sys::FileWriteError &error) {
        tellSaveFailure(error.message());
        return false;
    }
    updateTitle();
    return true;
}

bool LayoutDesigner::saveAs()
{
    const QString target = QFileDialog::getSaveFileName(this, tr("Save Layout As"), m_document->fileName(),
                                                        tr("Report layouts (*.fr3)"));
    if (target.isEmpty())
        return false;
    try {
        m_document->saveAs(target);
    } catch (const Sys::FileWriteError &error) {
        tellSaveFailure(error.message());
        return false;
    }
    updateTitle();
    return true;
}

bool LayoutDesigner::confirmClose()
{
    if (!m_document->isModified())
        return true;
    switch (Ui::MessageDlg(tr("Save changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo | Ui::mbCancel)) {
    case Ui::mrYes: return save();
    case Ui::mrNo: return true;
    default: return false;
    }
}

void LayoutDesigner::closeEvent(QCloseEvent *event)
{
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void LayoutDesigner::reject()
{
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::reject();
    }
}

LayoutDesigner::Runner &LayoutDesigner::DesignRunner()
{
    static Runner runner;
    return runner;
}

QString LayoutDesigner::Design(const QString &fileName, QWidget *parent)
{
    if (DesignRunner())
        return DesignRunner()(fileName);
    std::unique_ptr<LayoutDesigner> designer;
    try {
        designer = std::make_unique<LayoutDesigner>(fileName, parent);
    } catch (const VdError &error) {
        Ui::MessageDlg(tr("The layout %1 cannot be opened in the designer.\n\n%2").arg(fileName, error.message()),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return fileName;
    }
    designer->exec();
    return designer->fileName();
}

} // namespace Report
