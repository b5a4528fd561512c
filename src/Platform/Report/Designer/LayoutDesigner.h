#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class QToolBar;

namespace Report {

class DataTree;
class DesignerCanvas;
class DesignerDocument;
class PropertyPanel;
class ReportEngine;

// The layout designer window: the pages of one layout file between the data tree of the
// report's datasets and the property panel of the selection; tool bars to save, undo and redo,
// insert objects and bands, cut, copy, paste and delete, align, zoom and preview with the
// report's data; "Save changes?" when it closes with changes.
class LayoutDesigner : public QDialog {
    Q_OBJECT
public:
    // Raises LayoutError or VdError for a file it cannot open.
    // The engine is the report the designer was opened on: its datasets fill the data tree and
    // the preview shows the layout with their rows. Without one the preview has no data.
    explicit LayoutDesigner(const QString &fileName, ReportEngine *engine = nullptr, QWidget *parent = nullptr);
    ~LayoutDesigner() override;

    DesignerDocument &document() { return *m_document; }
    DesignerCanvas *currentCanvas() const;
    PropertyPanel *propertyPanel() const { return m_properties; }
    DataTree *dataTree() const { return m_data; }
    // The file last opened or saved.
    QString fileName() const;

    bool save();
    bool saveAs();
    void preview();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    static QString ObjectsMimeType();

    // Shows the designer modally on the file and returns the file last opened or saved there;
    // a file that cannot be opened is told and returned as it was.
    static QString Design(const QString &fileName, ReportEngine *engine = nullptr, QWidget *parent = nullptr);
    // Stands in for the window where no one can work it (the test runs of the callers).
    using Runner = std::function<QString(const QString &fileName)>;
    static Runner &DesignRunner();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void addTools();
    void addInsertTools();
    void showTarget();
    bool confirmClose();
    void updateTitle();
    void tellSaveFailure(const QString &reason);

    std::unique_ptr<DesignerDocument> m_document;
    ReportEngine *m_engine = nullptr;
    DataTree *m_data = nullptr;
    PropertyPanel *m_properties = nullptr;
    QToolBar *m_tools = nullptr;
    QToolBar *m_insert = nullptr;
    QTabWidget *m_pages = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_status = nullptr;
    bool m_closing = false;
};

} // namespace Report
