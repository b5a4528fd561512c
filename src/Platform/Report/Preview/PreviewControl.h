#pragma once

#include <QPointer>
#include <QWidget>

#include "Platform/Report/Engine/ReportEngine.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;

namespace Report {

class PreviewPages;

// A report's prepared pages in a control that a screen embeds or a window holds: the pages one
// below the other at a zoom factor or fitted to the view, a thumbnails pane and an outline pane
// beside them, finding a text, page navigation, and print, PDF and e-mail buttons.
class PreviewControl : public QWidget {
    Q_OBJECT
public:
    // The bounds of the zoom factor; a factor outside them is brought inside.
    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 4.0;

    explicit PreviewControl(ReportEngine *engine, QWidget *parent = nullptr);
    ~PreviewControl() override;

    ReportEngine *engine() const { return m_engine; }

    double zoom() const;
    // The user's factor: from now on the default mode keeps it, whatever the view's width.
    void setZoom(double zoom);
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);

    bool outlineVisible() const { return m_outlineVisible; }
    void setOutlineVisible(bool visible);
    int outlineWidth() const { return m_outlineWidth; }
    void setOutlineWidth(int pixels);
    bool thumbnailVisible() const { return m_thumbnailVisible; }
    void setThumbnailVisible(bool visible);

    int pageCount() const;
    int currentPage() const { return m_page; }
    void showPage(int index);
    // Scrolls to a place on a page: `top` pixels below the paper's top edge at the factor 1.0.
    void showPlace(int index, double top);
    // Shows the next page, from the current one on, that holds the text (letter case ignored);
    // false when none does.
    bool find(const QString &text);

    // The engine prepared its pages again: the pages, thumbnails and outline follow, and the page
    // shown stays shown while there is one of its number.
    void pagesChanged();

    QTreeWidget *outlineTree() const { return m_outline; }
    QListWidget *thumbnailList() const { return m_thumbnails; }
    QToolBar *toolBar() const { return m_toolBar; }
    // A tool bar of the caller's own, on the line of the others: it goes on the next line, whole,
    // where the preview is too narrow for it beside them.
    QToolBar *addToolBar(const QString &objectName);

signals:
    void pageChanged(int index);
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void fillOutline();
    void fillThumbnails();
    void updateSides();
    void applyFit();
    void applyZoom(double zoom);
    void updateCaption();
    void printPages();
    void exportPages();
    void mailPages();
    QLabel *noteBar(const QString &name);

    // The engine may go first (its owner closes): the control then shows no pages.
    QPointer<ReportEngine> m_engine;
    const std::vector<PreparedPage> &pages() const;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_pagingBar = nullptr;
    QToolBar *m_findBar = nullptr;
    QWidget *m_bars = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_problems = nullptr;
    QLabel *m_noRows = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_outline = nullptr;
    QListWidget *m_thumbnails = nullptr;
    PreviewPages *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_exportAction = nullptr;
    QAction *m_mailAction = nullptr;
    ZoomMode m_zoomMode = ZoomMode::Default;
    bool m_outlineVisible = false;
    bool m_thumbnailVisible = false;
    int m_outlineWidth = 180;
    int m_page = 0;
    int m_findFrom = 0;
    double m_defaultZoom = 1.0;
    bool m_zoomChosen = false; // a factor the user chose holds in the default mode
    bool m_placing = false;    // the view is being placed on a page: not a scroll of the user's
};

} // namespace Report
