#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A file or folder dialog kept as a component: its settings (filter, folder, last file) live between uses
// and can be kept in a properties store.
namespace Ui {

class FileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DefaultExt MEMBER m_defaultExt)
    Q_PROPERTY(QString FileName MEMBER m_fileName)
    Q_PROPERTY(QString Filter MEMBER m_filter)
    Q_PROPERTY(int FilterIndex MEMBER m_filterIndex)
    Q_PROPERTY(QString InitialDir MEMBER m_initialDir)
    Q_PROPERTY(QString Title MEMBER m_title)
public:
    enum class Mode { Open, Save, Folder };
    FileDialog(Mode mode, const QString &name, QObject *parent);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The filter in the form "Text files (*.txt)|*.txt|All files (*.*)|*.*".
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString &folder) { m_initialDir = folder; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Shows the dialog; true when the user chose a file (a folder in folder mode), which becomes
    // FileName.
    bool execute(QWidget *parent = nullptr);
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString &extension) { m_defaultExt = extension; }
    // Save mode: whether choosing an existing file asks first (for callers that never replace it).
    void setConfirmOverwrite(bool confirm) { m_confirmOverwrite = confirm; }

    // The folder a dialog opens in when its caller names none: the user's Documents where it
    // exists, else the home folder; not the toolkit's last folder, which may be any dialog's.
    static QString DocumentsFolder();
    // The user's Pictures where it exists, else as DocumentsFolder.
    static QString PicturesFolder();

signals:
    // The user chose another file type (its index in the filter, from 1) while the dialog is open.
    void typeChange(int filterIndex);

private:
    QString qtFilter() const;
    // The extension a name typed without one gets: the chosen type's where it names one alone
    // ("*.pdf"), else DefaultExt.
    QString suffixOfType(int filterIndex) const;

    Mode m_mode;
    QString m_defaultExt;
    QString m_fileName;
    QString m_filter;
    int m_filterIndex = 1;
    bool m_confirmOverwrite = true;
    QString m_initialDir;
    QString m_title;
};

} // namespace Ui
