/*
 * Shows a layout in a dialog with a tab per page, a data tree and a property panel, and turns the
 * user's actions into calls on the document it owns. Tools act on the canvas of the current tab,
 * looked up at the moment of use. Signals bring changes back: document and selection refresh the
 * panel and status line, and the undo stack's clean state drives the title. A value still being
 * typed in the panel is not yet in the document, so saving, copying, deleting, undoing, previewing
 * and closing commit it first.
 */
#include "Platform/Report/Designer/LayoutDesigner.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "Platform/Report/Designer/DataTree.h"
#include "Platform/Ui/Controls/MenuArrowRoom.h"
#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Designer/PropertyPanel.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Report {

// The document is read in the initializers, so an unreadable layout raises before any child widget
// exists; Design() turns that into a message. The tabs, the panel and the status label must be
// there before the first showTarget(), and the tabs before addInsertTools() walks them.
LayoutDesigner::LayoutDesigner(const QString &fileName, ReportEngine *engine, QWidget *parent)
    : QDialog(parent), m_document(std::make_unique<DesignerDocument>(fileName)), m_engine(engine)
{
    setObjectName(QStringLiteral("LayoutDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 720);

    m_tools = new QToolBar(this);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_insert = new QToolBar(this);
    m_insert->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_pages = new QTabWidget(this);
    for (Page *page : m_document->layout().reportPages()) {
        auto *scroll = new QScrollArea(m_pages);
        scroll->setObjectName(QStringLiteral("ScrollBoxPage"));
        scroll->setBackgroundRole(QPalette::Dark);
        // The scroll area holds the canvas directly, which the casts from tab to QScrollArea to
        // DesignerCanvas rely on throughout.
        auto *canvas = new DesignerCanvas(*m_document, *page, scroll);
        scroll->setWidget(canvas);
        // The rulers stay at the edges of the view: a scroll paints the canvas again.
        for (QScrollBar *bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, canvas, qOverload<>(&QWidget::update));
        m_pages->addTab(scroll, page->name);
    }
    m_data = new DataTree(this);
    m_data->fill(engine, m_document->layout().dataSetNames);
    m_properties = new PropertyPanel(*m_document, this);
    m_properties->setDatasets(m_data->datasets());
    auto *propertyScroll = new QScrollArea(this);
    propertyScroll->setObjectName(QStringLiteral("ScrollBoxProperties"));
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setWidget(m_properties);
    propertyScroll->setMinimumWidth(300);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_data);
    splitter->addWidget(m_pages);
    splitter->addWidget(propertyScroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 760, 320});

    addTools();
    addInsertTools();

    m_status = new QLabel(this);
    auto *status = new QStatusBar(this);
    status->addWidget(m_status, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_insert);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this, &LayoutDesigner::updateTitle);
    for (int i = 0; i < m_pages->count(); ++i)
        connect(static_cast<DesignerCanvas *>(static_cast<QScrollArea *>(m_pages->widget(i))->widget()),
                &DesignerCanvas::selectionChanged, this, &LayoutDesigner::showTarget);
    connect(m_pages, &QTabWidget::currentChanged, this, &LayoutDesigner::showTarget);
    // Undo and redo report through the same signal, so the panel and status line follow them too.
    connect(m_document.get(), &DesignerDocument::changed, this, &LayoutDesigner::showTarget);
    // The signals tell of later changes, so the first state is set by hand.
    showTarget();
    updateTitle();
    // As large as designed where the screen has the room; on a smaller one, as large as its
    // work area with room for the title bar (the splitter gives the canvas what is left).
    Ui::ResizeWithinWorkArea(this, size());
}

void LayoutDesigner::addTools()
{
    // Accepts a member function or a lambda as the slot; without a key the shortcut is empty. The
    // object name identifies the action independently of its translated text.
    auto add = [this](QToolBar *bar, const QString &text, const char *name, auto slot, QKeySequence key = {}) {
        QAction *action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };
    add(m_tools, tr("Save"), "ActionSave", &LayoutDesigner::save, QKeySequence::Save);
    add(m_tools, tr("Save As..."), "ActionSaveAs", &LayoutDesigner::saveAs);
    m_tools->addSeparator();
    // A value being typed is a step of its own before anything is undone or redone.
    QUndoStack &stack = m_document->undoStack();
    QAction *undo = add(m_tools, tr("Undo"), "ActionUndo", [this] {
        m_properties->commitPending();
        m_document->undoStack().undo();
    }, QKeySequence::Undo);
    QAction *redo = add(m_tools, tr("Redo"), "ActionRedo", [this] {
        m_properties->commitPending();
        m_document->undoStack().redo();
    }, QKeySequence::Redo);
    // Captures the stack by reference, which holds because the connection ends with the action,
    // and the destructor deletes the toolbars before the document.
    auto followUndo = [&stack, undo] {
        undo->setEnabled(stack.canUndo());
        undo->setText(stack.canUndo() ? tr("Undo %1").arg(stack.undoText()) : tr("Undo"));
    };
    auto followRedo = [&stack, redo] {
        redo->setEnabled(stack.canRedo());
        redo->setText(stack.canRedo() ? tr("Redo %1").arg(stack.redoText()) : tr("Redo"));
    };
    connect(&stack, &QUndoStack::indexChanged, undo, followUndo);
    connect(&stack, &QUndoStack::indexChanged, redo, followRedo);
    followUndo();
    followRedo();
    m_tools->addSeparator();
    add(m_tools, tr("Cut"), "ActionCut", &LayoutDesigner::cut, QKeySequence::Cut);
    add(m_tools, tr("Copy"), "ActionCopy", &LayoutDesigner::copy, QKeySequence::Copy);
    add(m_tools, tr("Paste"), "ActionPaste", &LayoutDesigner::paste, QKeySequence::Paste);
    add(m_tools, tr("Delete"), "ActionDelete", &LayoutDesigner::deleteSelection, QKeySequence::Delete);
    m_tools->addSeparator();
    // Wraps a call so that the canvas is looked up when the action is triggered: one menu serves
    // all the tabs, and with no tab nothing happens.
    auto canvasCall = [this](auto call) {
        return [this, call] {
            if (DesignerCanvas *canvas = currentCanvas())
                call(*canvas);
        };
    };
    auto *alignButton = new QToolButton(m_tools);
    alignButton->setObjectName(QStringLiteral("AlignButton"));
    alignButton->setText(tr("Align"));
    alignButton->setPopupMode(QToolButton::InstantPopup);
    Ui::LeaveRoomForMenuArrow(alignButton);
    auto *alignMenu = new QMenu(alignButton);
    using Edge = DesignerCanvas::Edge;
    for (const auto &[text, name, edge] : {std::tuple{tr("Left Edges"), "ActionAlignLeft", Edge::Left},
                                           std::tuple{tr("Right Edges"), "ActionAlignRight", Edge::Right},
                                           std::tuple{tr("Top Edges"), "ActionAlignTop", Edge::Top},
                                           std::tuple{tr("Bottom Edges"), "ActionAlignBottom", Edge::Bottom}}) {
        // A plain copy, since capturing a structured binding in a lambda is not allowed before
        // C++20.
        const Edge e = edge;
        alignMenu->addAction(text, this, canvasCall([e](DesignerCanvas &c) { c.alignSelection(e); }))
            ->setObjectName(QString::fromLatin1(name));
    }
    alignMenu->addSeparator();
    alignMenu->addAction(tr("Same Width"), this, canvasCall([](DesignerCanvas &c) { c.sameSize(true, false); }))
        ->setObjectName(QStringLiteral("ActionSameWidth"));
    alignMenu->addAction(tr("Same Height"), this, canvasCall([](DesignerCanvas &c) { c.sameSize(false, true); }))
        ->setObjectName(QStringLiteral("ActionSameHeight"));
    alignMenu->addAction(tr("Same Size"), this, canvasCall([](DesignerCanvas &c) { c.sameSize(true, true); }))
        ->setObjectName(QStringLiteral("ActionSameSize"));
    alignButton->setMenu(alignMenu);
    m_tools->addWidget(alignButton);
    m_tools->addSeparator();
    add(m_tools, tr("Preview"), "ActionPreview", &LayoutDesigner::preview, QKeySequence(Qt::CTRL | Qt::Key_P));
    m_tools->addSeparator();
    m_tools->addWidget(new QLabel(tr("Zoom "), m_tools));
    m_zoom = new QComboBox(m_tools);
    m_zoom->setObjectName(QStringLiteral("ZoomBox"));
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%. It is selected before the connection below is made, so it sends nothing to
    // the canvases.
    m_zoom->setCurrentIndex(2);
    m_tools->addWidget(m_zoom);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] {
        // Applies to the hidden tabs as well, so the box shows the right zoom whichever tab is in
        // front.
        for (int i = 0; i < m_pages->count(); ++i)
            static_cast<DesignerCanvas *>(static_cast<QScrollArea *>(m_pages->widget(i))->widget())
                ->setZoom(m_zoom->currentData().toDouble());
    });
}

// The insert tools: the chosen kind is placed where the next click on a band lands.
void LayoutDesigner::addInsertTools()
{
    m_insert->addWidget(new QLabel(tr(" Insert: "), m_insert));
    auto *group = new QActionGroup(this);
    // At most one tool is chosen, and clicking it again switches it off, which a plain exclusive
    // group would not allow.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto &[text, name, kind] : {std::tuple{tr("Text"), "ActionInsertText", ComponentKind::Memo},
                                           std::tuple{tr("Picture"), "ActionInsertPicture", ComponentKind::Picture},
                                           std::tuple{tr("Line"), "ActionInsertLine", ComponentKind::Line},
                                           std::tuple{tr("Rectangle"), "ActionInsertRectangle", ComponentKind::Shape},
                                           std::tuple{tr("Barcode"), "ActionInsertBarcode", ComponentKind::Barcode}}) {
        QAction *action = m_insert->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        group->addAction(action);
        const ComponentKind k = kind;
        connect(action, &QAction::toggled, this, [this, k](bool on) {
            if (DesignerCanvas *canvas = currentCanvas())
                canvas->setInsertTool(on ? std::optional<ComponentKind>(k) : std::nullopt);
        });
    }
    for (int i = 0; i < m_pages->count(); ++i) {
        auto *canvas = static_cast<DesignerCanvas *>(static_cast<QScrollArea *>(m_pages->widget(i))->widget());
        connect(canvas, &DesignerCanvas::insertToolChanged, this, [group, canvas] {
            if (!canvas->insertTool())
                for (QAction *action : group->actions()) {
                    // Without the block, unchecking would send toggled(false), and its handler
                    // would call setInsertTool() again from within the canvas's own signal.
                    const QSignalBlocker block(action);
                    action->setChecked(false);
                }
        });
    }
    m_insert->addSeparator();
    auto *bandButton = new QToolButton(m_insert);
    bandButton->setObjectName(QStringLiteral("BandButton"));
    bandButton->setText(tr("Band"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    Ui::LeaveRoomForMenuArrow(bandButton);
    auto *bandMenu = new QMenu(bandButton);
    for (const auto &[text, name, kind] : {std::tuple{tr("Report Title"), "ActionBandReportTitle", BandKind::ReportTitle},
                                           std::tuple{tr("Report Summary"), "ActionBandReportSummary", BandKind::ReportSummary},
                                           std::tuple{tr("Page Header"), "ActionBandPageHeader", BandKind::PageHeader},
                                           std::tuple{tr("Page Footer"), "ActionBandPageFooter", BandKind::PageFooter},
                                           std::tuple{tr("Master Data"), "ActionBandMasterData", BandKind::MasterData},
                                           std::tuple{tr("Group Header"), "ActionBandGroupHeader", BandKind::GroupHeader},
                                           std::tuple{tr("Group Footer"), "ActionBandGroupFooter", BandKind::GroupFooter}}) {
        const BandKind k = kind;
        bandMenu->addAction(text, this, [this, k] {
            if (DesignerCanvas *canvas = currentCanvas())
                if (Band *band = m_document->addBand(canvas->page(), k)) {
                    // By now the band is in the layout, as the push inside addBand() has run its
                    // command; that is why it can be selected and its rectangle asked for.
                    canvas->selectBand(band);
                    const QRectF r = canvas->bandWidgetRect(*band);
                    // Aims at the lower edge, as a new band is placed below the others and may lie
                    // outside the view; a margin of 40 pixels is kept around the point.
                    static_cast<QScrollArea *>(m_pages->currentWidget())->ensureVisible(int(r.center().x()), int(r.bottom()), 40, 40);
                }
        })->setObjectName(QString::fromLatin1(name));
    }
    bandButton->setMenu(bandMenu);
    m_insert->addWidget(bandButton);
}

// Runs on selection, tab and document changes alike, so it works out the state anew and keeps
// nothing between calls.
void LayoutDesigner::showTarget()
{
    DesignerCanvas *canvas = currentCanvas();
    Component *target = canvas ? canvas->target() : nullptr;
    // Document changes come through here while the target stays the same; the panel is then left
    // as it is.
    if (target != m_properties->target())
        m_properties->setTarget(target);
    if (!canvas || canvas->selection().empty()) {
        m_status->setText(canvas && canvas->selectedBand() ? canvas->selectedBand()->name : QString());
        return;
    }
    // Numbers are shown for a single object, a count for several. Layout pixels divided by
    // PixelsPerMm give millimetres, and by 10 centimetres: a width of 25 times PixelsPerMm shows
    // as 2.50.
    const LayoutObject &o = *canvas->selection().front();
    m_status->setText(canvas->selection().size() > 1
                          ? tr("%n objects selected", nullptr, int(canvas->selection().size()))
                          : tr("%1: left %2, top %3, width %4, height %5 (cm)")
                                .arg(o.name)
                                .arg(o.left / PixelsPerMm / 10, 0, 'f', 2)
                                .arg(o.top / PixelsPerMm / 10, 0, 'f', 2)
                                .arg(o.width / PixelsPerMm / 10, 0, 'f', 2)
                                .arg(o.height / PixelsPerMm / 10, 0, 'f', 2));
}

// The type under which copy() stores markup and the one paste() looks for, so ordinary text on the
// clipboard is not taken for objects.
QString LayoutDesigner::ObjectsMimeType()
{
    return QStringLiteral("application/x-vendrel-layout-objects");
}

void LayoutDesigner::copy()
{
    m_properties->commitPending();
    DesignerCanvas *canvas = currentCanvas();
    if (!canvas || canvas->selection().empty())
        return;
    const QString markup = m_document->copyText(canvas->selection());
    auto *data = new QMimeData;
    // The same markup goes out twice: under the designer's type for paste(), and as text for other
    // programs. The clipboard takes over the QMimeData.
    data->setData(ObjectsMimeType(), markup.toUtf8());
    data->setText(markup);
    QGuiApplication::clipboard()->setMimeData(data);
}

void LayoutDesigner::cut()
{
    DesignerCanvas *canvas = currentCanvas();
    if (!canvas || canvas->selection().empty())
        return;
    // copy() commits the pending value too, so no commit is needed here, and undoing the cut
    // brings the object back with that value.
    copy();
    m_document->removeObjects(canvas->selection(), tr("Cut"));
}

void LayoutDesigner::paste()
{
    DesignerCanvas *canvas = currentCanvas();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!canvas || !data || !data->hasFormat(ObjectsMimeType()))
        return;
    Band *band = canvas->targetBand();
    if (!band)
        return;
    // The document reads the markup before it changes anything, so markup that cannot be read
    // leaves the layout and the undo stack as they were.
    try {
        const auto placed = m_document->paste(*band, QString::fromUtf8(data->data(ObjectsMimeType())));
        canvas->select(placed);
    } catch (const VdError &error) {
        Ui::MessageDlg(tr("The clipboard cannot be pasted.\n\n%1").arg(error.message()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void LayoutDesigner::deleteSelection()
{
    // The typed value becomes a step before the deletion, so undoing the delete gives the object
    // back with it.
    m_properties->commitPending();
    DesignerCanvas *canvas = currentCanvas();
    if (!canvas)
        return;
    if (!canvas->selection().empty())
        m_document->removeObjects(canvas->selection(), tr("Delete"));
    else if (Band *band = canvas->selectedBand())
        m_document->removeBand(*band);
}

// The layout as it stands in the designer, saved or not, with the report's data.
void LayoutDesigner::preview()
{
    m_properties->commitPending();
    ReportEngine local;
    // Without an engine from the caller a local one serves. It is declared outside the try block
    // and lives until the function ends.
    ReportEngine *engine = m_engine ? m_engine : &local;
    try {
        // Loads the patched bytes from memory, so the layout file is not written and the document
        // stays modified.
        engine->loadFromData(m_document->savedBytes(), m_document->fileName());
        engine->prepareReport();
        engine->showPreparedReport(this);
    } catch (const VdError &error) {
        Ui::MessageDlg(tr("The layout cannot be previewed.\n\n%1").arg(error.message()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

LayoutDesigner::~LayoutDesigner()
{
    // The widgets go before the document: an editor that loses the focus as they go hands its
    // value over to it.
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        delete child;
    // The document clears its undo stack as it is destroyed, and signals sent by that must not
    // reach updateTitle() or showTarget() in a dialog already half gone.
    m_document->disconnect(this);
    m_document->undoStack().disconnect(this);
}

// Null when the layout has no report pages. The casts are unchecked and hold because the
// constructor gives every tab this shape.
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

// False means the layout was not written; confirmClose() passes that on and the dialog stays open.
bool LayoutDesigner::save()
{
    m_properties->commitPending();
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
    m_properties->commitPending();
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Save, QStringLiteral("LayoutSaveAsDialog"), this);
    dialog.setTitle(tr("Save Layout As"));
    dialog.setFilter(tr("Report layouts (*.fr3)") + QStringLiteral("|*.fr3"));
    dialog.setDefaultExt(QStringLiteral("fr3"));
    const QFileInfo current(m_document->fileName());
    if (!m_document->fileName().isEmpty()) {
        dialog.setInitialDir(current.absolutePath());
        dialog.setFileName(current.fileName());
    }
    if (!dialog.execute(this))
        return false;
    const QString target = dialog.fileName();
    try {
        // On success the new file becomes the document's, so a later Save goes there and Design()
        // returns its name.
        m_document->saveAs(target);
    } catch (const Sys::FileWriteError &error) {
        tellSaveFailure(error.message());
        return false;
    }
    // Needed besides cleanChanged: saving an unmodified layout under a new name changes the title
    // but not the clean state.
    updateTitle();
    return true;
}

bool LayoutDesigner::confirmClose()
{
    // Comes first, so that a value typed but not yet entered counts as a change.
    m_properties->commitPending();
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
    // QDialog::closeEvent() itself calls reject(), which is overridden below. m_closing is set
    // before that, so the question is not asked a second time.
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

// Esc comes here without a close event first, so the question is asked in this place as well.
void LayoutDesigner::reject()
{
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::reject();
    }
}

// Returned by reference so that a caller can put a function in. While one is set, Design() hands
// it the file name and opens no dialog; engine and parent are not passed on.
LayoutDesigner::Runner &LayoutDesigner::DesignRunner()
{
    static Runner runner;
    return runner;
}

// Returns the file the layout is in afterwards: the given one, or the one chosen with Save As. If
// the layout cannot be opened, the given name comes back after a message.
QString LayoutDesigner::Design(const QString &fileName, ReportEngine *engine, QWidget *parent)
{
    if (DesignRunner())
        return DesignRunner()(fileName);
    std::unique_ptr<LayoutDesigner> designer;
    try {
        designer = std::make_unique<LayoutDesigner>(fileName, engine, parent);
    } catch (const VdError &error) {
        Ui::MessageDlg(tr("The layout %1 cannot be opened in the designer.\n\n%2").arg(fileName, error.message()),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return fileName;
    }
    designer->exec();
    return designer->fileName();
}

} // namespace Report
