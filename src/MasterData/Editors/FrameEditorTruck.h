#pragma once

#include <QPointer>
#include <QStringList>

#include "MasterData/Editors/Base/FrameEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDMCardReader2;
class TDMScale;
namespace Data {
class Dataset;
class Field;
}
namespace Ui {
class ActionList;
class EditRepositoryItem;
class DBImage;
class GaugeControl;
class GaugeScale;
class ToggleSwitch;
} // namespace Ui
namespace Video {
class CameraControl;
}

// The editor of the trucks: carrier, driver, weights and the tare taken from the live scale,
// licence data with the vehicle identification number, trailers, the values recalled when the
// truck is weighed, the driver's and licence pictures from the web camera with the driver's
// signature, contact data and the unattended-weighing ID.
class TFrameEditorTruck : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTruck(QWidget *owner = nullptr);
    ~TFrameEditorTruck() override;
    void AfterConstruction() override;
    // The truck editor neither asks "Save changes?" nor writes its UI file when it goes.
    void BeforeDestruction() override;

    // Connects the scale chosen on the command line (switch scale-name) or the current one.
    void OpenScale();
    void CloseScale();
    TDMScale *Scale() const { return FScale; }
    TDMCardReader2 *CardReader() const { return FCardReader; }

    // The count label's text for a VIN of n characters, and whether the VIN is complete.
    static QString VINCountText(int characters);
    // The shared menu image the VIN item shows for n characters; -1 for none.
    static int VINImageIndex(int characters);

    QLineEdit *cxDBTextEditTruckID;
    QComboBox *cxDBLookupComboBoxOwner;
    QComboBox *cxDBLookupComboBoxDriver;
    QComboBox *cxDBLookupComboBoxDescription;
    QComboBox *cxDBLookupComboBoxVehicleType;
    QLineEdit *cxDBTextEditTare;
    QLabel *cxDBLabelTareDate;
    QCheckBox *cxDBCheckBoxManualTare;
    QLineEdit *cxDBTextEditRGW;
    QLabel *cxDBLabelAllowed;
    QLineEdit *cxDBTextEditAGW;
    QCheckBox *cxDBCheckBoxAllowOverloads;
    QComboBox *cxLookupComboBoxScaleName;
    // The scale's weight in seven-segment digits.
    Ui::GaugeControl *dxGaugeControl1;
    Ui::GaugeScale *dxGaugeControl1DigitalScale1;
    QPushButton *cxButtonUpdateTare;
    QLineEdit *cxDBMaskEditVehicleLicence;
    QLineEdit *cxDBDateEditVehicleLicenceExpiry;
    QLineEdit *cxDBMaskEditVIN;
    QComboBox *cxDBLookupComboBoxTrailer1;
    QLineEdit *cxDBTextEditTrailer1Tare;
    QComboBox *cxDBLookupComboBoxTrailer2;
    QLineEdit *cxDBTextEditTrailer2Tare;
    QComboBox *cxDBLookupComboBoxCustomerID;
    QComboBox *cxDBLookupComboBoxOrderID;
    QComboBox *cxDBLookupComboBoxItemID;
    QComboBox *cxDBLookupComboBoxZone;
    QLineEdit *cxDBTextEditPayrollCode;
    QComboBox *cxDBLookupComboBoxAutoCompleteMode;
    QComboBox *cxLookupComboBoxCardReaderName;
    QPushButton *cxButtonCaptureID;
    Ui::LayoutItem *dxLayoutLabeledItemCapturedCharCount;
    Ui::LayoutItem *dxLayoutLabeledItemAutoGen;
    Ui::LayoutItem *dxLayoutItemVIN;
    Ui::LayoutItem *dxLayoutLabeledItemVINCharCount;
    Ui::LayoutItem *dxLayoutItemScaleName;
    Ui::LayoutItem *dxLayoutEmptySpaceScale;
    // Where no scale is set up, the note that says so in the chooser's place.
    QLabel *cxLabelNoScale;
    Ui::LayoutItem *dxLayoutItemNoScale;
    Ui::LayoutGroup *dxLayoutGroupTareLog;
    Ui::LayoutGroup *dxLayoutGroupIdentification;
    // The live picture of the truck's camera.
    Video::CameraControl *dxCameraControl1;
    Ui::ToggleSwitch *dxToggleSwitchWebCamera;
    Ui::DBImage *cxDBImageDriver;
    Ui::DBImage *cxDBImageDriverLicence;
    Ui::DBImage *cxDBImageDriverSignature;
    Ui::ActionList *ActionListCaptureImage;
    QAction *ActionCaptureImageDriver;
    QAction *ActionClearImageDriver;
    QAction *ActionCaptureImageDriverLicence;
    QAction *ActionClearImageDriverLicence;
    QAction *ActionClearImageDriverSignature;
    QToolButton *cxButtonCaptureImageDriverSignature;
    QToolButton *cxButtonClearImageDriverSignature;

    // The signature picture's buttons run the truck module's capture and clear.
    void BindSignatureActions(QAction *capture, QAction *clear);
    // The type box offers the vehicle types of `types` (the site's list), the types the trucks
    // carry and TRAILER, the program's mark of a trailer, and refuses a typed type that is none
    // of them.
    void BindVehicleTypes(Ui::EditRepositoryItem *types);
    // What the type box offers, in order.
    QStringList VehicleTypesOffered() const;

public slots:
    void cxButtonUpdateTareClick();
    void UpdateVINCharCount();
    // Down: the chosen reader opens and waits for one card; up: it closes.
    void cxButtonCaptureIDClick();
    // Stores the card of the reader's newest packet in the truck's ID, then closes the reader.
    void StoreCardID();
    // A frame of the web camera, a third of its size, as JPEG into the picture's field (edit
    // state, stored with the next post); a missing or non-blob field changes nothing.
    void ActionCaptureImageDriverExecute();
    void ActionCaptureImageDriverLicenceExecute();
    void ActionClearImageDriverExecute();
    void ActionClearImageDriverLicenceExecute();
    void dxCameraControl1StateChanged();
    void dxToggleSwitch1PropertiesChange();

protected:
    void DataSourceFrameEditorStateChange() override;
    void MessageHandler(Sys::WindowMessage &message) override;

private:
    // Around an import: the recall flags a file leaves out follow its values, and the total
    // tares follow the tares it gave.
    void BeforeImportExecute();
    void AfterImportExecute();
    QAction *ActionBeforeImport = nullptr;
    QAction *ActionAfterImport = nullptr;
    // Sizes the list column of the combo's item from the field (at most 40 characters).
    void sizeListColumn(QComboBox *combo, int column, const Data::Field *field);
    void createIdentificationTab(Ui::LayoutGroup *tab);
    // The camera stops, and neither it nor the layout calls the editor while the frame goes.
    void releaseIdentificationTab();
    void capturePicture(const QString &fieldName);
    void clearPicture(const QString &fieldName);
    void fillScaleChooser();
    void fillCardReaderChooser();
    void setCapturedText(const QString &text);
    QString capturedText() const;
    void DataSourceFrameEditorDataChange(Data::Field *field);
    QVariant currentTruckKey() const;
    void fillVehicleTypes();
    void checkVehicleType(const QVariant &value) const;
    QPointer<Data::Dataset> m_vehicleTypes; // the site's list of vehicle types
    QList<QMetaObject::Connection> m_vehicleTypeFollowers;
    QVariant m_captureTruck; // the truck whose ID a capture fills
    TDMCardReader2 *FCardReader = nullptr;
    TDMScale *FScale = nullptr;
};
