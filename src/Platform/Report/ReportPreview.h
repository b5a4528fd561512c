#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;

namespace Report {

class ReportEngine;
class PreviewPages;

// The preview window of a prepared report: its pages one below the other, zoom, page
// navigation, printing and PDF export.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportEngine *engine, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const;
    void setZoom(double zoom);
    void showPage(int index);

private:
    void printPages();
    void exportPages();
    void updateCaption();
    QLabel *problemsBar(const QStringList &problems);

    ReportEngine *m_engine;
    PreviewPages *m_pages;
    QScrollArea *m_scroll;
    QLabel *m_caption;
    int m_page = 0;
};

} // namespace Report
