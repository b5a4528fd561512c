#pragma once

#include <QDialog>

namespace Report {

class ReportEngine;
class PreviewControl;

// The preview window of a prepared report: its preview control (pages, zoom, thumbnails,
// outline, find, navigation, print, PDF and e-mail) and a Close button.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportEngine *engine, QWidget *parent = nullptr);

    PreviewControl *control() const { return m_control; }
    int currentPage() const;
    double zoom() const;
    void setZoom(double zoom);
    void showPage(int index);

private:
    PreviewControl *m_control;
};

} // namespace Report
