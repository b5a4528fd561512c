#include "Platform/Ui/Dialogs/FileDialog.h"

#include "Platform/Ui/Core/Application.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QScreen>
#include <QTreeView>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace Ui {

namespace {

// The places beside the folder (the computer, the user's home) as wide as their widest name: the
// toolkit's pane cut a home folder's name. At most a third of the dialog: the folder's details
// keep the rest.
void FitPlacesToTheirNames(QFileDialog &dialog)
{
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *panes = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!places || !panes || panes->count() < 2 || panes->indexOf(places) != 0)
        return;
    const int widest = places->sizeHintForColumn(0) + 2 * places->frameWidth() + places->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = panes->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    const int wanted = std::min(widest, total / 3);
    if (total <= 0 || sizes.at(0) >= wanted)
        return;
    sizes[1] -= wanted - sizes.at(0);
    sizes[0] = wanted;
    panes->setSizes(sizes);
}

} // namespace

namespace {

QString ExistingOrHome(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

FileDialog::FileDialog(Mode mode, const QString &name, QObject *parent) : QObject(parent), m_mode(mode)
{
    setObjectName(name);
}

QString FileDialog::DocumentsFolder()
{
    return ExistingOrHome(QStandardPaths::DocumentsLocation);
}

QString FileDialog::PicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : DocumentsFolder();
}

QString FileDialog::qtFilter() const
{
    // "Text files (*.txt)|*.txt|All files|*.*" holds pairs of shown text and patterns.
    const QStringList parts = m_filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(parts.at(i).contains(QLatin1Char('('))
                           ? parts.at(i)
                           : QStringLiteral("%1 (%2)").arg(parts.at(i), patterns));
    }
    return filters.join(QLatin1String(";;"));
}

QString FileDialog::suffixOfType(int filterIndex) const
{
    const QStringList parts = m_filter.split(QLatin1Char('|'));
    const int patternsAt = 2 * (filterIndex - 1) + 1;
    if (filterIndex < 1 || patternsAt >= parts.size())
        return m_defaultExt;
    const QString patterns = parts.at(patternsAt).trimmed();
    static const QRegularExpression oneExtension(QStringLiteral("^\\*\\.([A-Za-z0-9]+)$"));
    const QRegularExpressionMatch match = oneExtension.match(patterns);
    return match.hasMatch() ? match.captured(1) : m_defaultExt;
}

bool FileDialog::execute(QWidget *parent)
{
    // Over the window the user works in where no owner is named: a dialog of no owner can fall
    // behind the maximised main window.
    if (!parent)
        parent = DialogOwner();
    QFileDialog dialog(parent, m_title);
    dialog.setAcceptMode(m_mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_mode == Mode::Open     ? QFileDialog::ExistingFile
                       : m_mode == Mode::Folder ? QFileDialog::Directory
                                                : QFileDialog::AnyFile);
    if (m_mode == Mode::Folder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!m_confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filters = qtFilter();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters.split(QLatin1String(";;")));
        const QStringList list = dialog.nameFilters();
        if (m_filterIndex >= 1 && m_filterIndex <= list.size())
            dialog.selectNameFilter(list.at(m_filterIndex - 1));
    }
    // A name typed without its extension is asked about as the file of the chosen type: with
    // another type's extension the dialog would find no such file, ask nothing, and the caller
    // would then write over the file of the chosen type that stands there.
    if (const QString suffix = suffixOfType(m_filterIndex); !suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(m_initialDir.isEmpty() ? DocumentsFolder() : m_initialDir);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);
    connect(&dialog, &QFileDialog::filterSelected, this, [this, &dialog](const QString &filter) {
        m_filterIndex = int(dialog.nameFilters().indexOf(filter)) + 1;
        emit typeChange(m_filterIndex);
        dialog.setDefaultSuffix(suffixOfType(m_filterIndex));
    });
    // The details' sizes, types and dates whole, the name taking the rest; room for them where
    // the screen has it.
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        dialog.resize(QSize(860, 520).boundedTo(screen->availableSize() * 9 / 10));
    // Once shown: the panes have their sizes only then.
    QTimer::singleShot(0, &dialog, [&dialog] { FitPlacesToTheirNames(dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    m_filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    m_initialDir = m_mode == Mode::Folder ? m_fileName : QFileInfo(m_fileName).absolutePath();
    return true;
}

} // namespace Ui
