#pragma once

#include "Shell/VdCustomForm.h"

class QEventLoop;
class TFrameMap;
namespace Data {
class DataSource;
}

// The map window: one map frame over the data source it is given, in a window of its own that
// keeps its place and size in "TFormMap_settings.ini". Closing it posts a record left in edit
// or insert state.
//
// Make it with Ui::Create so that AfterConstruction runs.
class TFormMap : public TVdCustomForm {
    Q_OBJECT
public:
    explicit TFormMap(QWidget *owner = nullptr);

    void SetDataSource(Data::DataSource *source);
    Data::DataSource *DataSource() const;
    // Shows the window and returns when it was closed; the rest of the program waits meanwhile.
    void ShowModal();

    TFrameMap *mapFrame;

public slots:
    void FormCloseQuery(bool &canClose);

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Escape closes the window as its title bar's Close does, as in a dialog; while an address
    // search is waited for it gives the search up, as the Cancel beside it does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QEventLoop *FModalLoop = nullptr;
};
