#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace Ui {
class LayoutControl;
}

// The layout control that fills a settings page, opened by the page's title ("Segoe UI" at 16
// pixels, kept in `title`) and a separator.
Ui::LayoutControl *CreateSettingsPageLayout(QWidget *page, const QString &name, const QString &caption, QLabel **title);
// Drops the borders of the groups captioned "New Group" or holding "Remove", and their
// captions, which only name the group in the layout.
void HideSettingsPageGroupFrames(Ui::LayoutControl *layoutControl);
// Shows a print preview of the page's content, landscape on letter paper with margins of
// 12.7 mm, shrunk to the page width.
void PreviewPagePrint(QWidget *content, const QString &documentCaption, QWidget *parent);
