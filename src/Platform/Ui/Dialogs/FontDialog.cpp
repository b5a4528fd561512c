/*
 * Runs the toolkit's modal font chooser and keeps an accepted font, so that the next execute
 * starts from it.
 */
#include "Platform/Ui/Dialogs/FontDialog.h"

#include <QFontDialog>

namespace Ui {

FontDialog::FontDialog(const QString &name, const QFont &font, QObject *parent) : QObject(parent), m_font(font)
{
    setObjectName(name);
}

bool FontDialog::execute(QWidget *parent)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_font, parent);
    if (ok)
        m_font = chosen;
    return ok;
}

} // namespace Ui
