#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;

namespace Report {

class DesignerCanvas;
class DesignerDocument;

// The layout designer window: the pages of one layout file, a tool bar with Save, Save As,
// Undo, Redo and the zoom, and "Save changes?" when it closes with changes.
class LayoutDesigner : public QDialog {
    Q_OBJECT
public:
    // Raises LayoutError or VdError for a file it cannot open.
    explicit LayoutDesigner(const QString &fileName, QWidget *parent = nullptr);
    ~LayoutDesigner() override;

    DesignerDocument &document() { return *m_document; }
    DesignerCanvas *currentCanvas() const;
    // The file last opened or saved.
    QString fileName() const;

    bool save();
    bool saveAs();

    // Shows the designer modally on the file and returns the file last opened or saved there;
    // a file that cannot be opened is told and returned as it was.
    static QString Design(const QString &fileName, QWidget *parent = nullptr);
    // Stands in for the window where no one can work it (the test runs of the callers).
    using Runner = std::function<QString(const QString &fileName)>;
    static Runner &DesignRunner();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool confirmClose();
    void updateTitle();
    void tellSaveFailure(const QString &reason);

    std::unique_ptr<DesignerDocument> m_document;
    QTabWidget *m_pages = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_status = nullptr;
    bool m_closing = false;
};

} // namespace Report
