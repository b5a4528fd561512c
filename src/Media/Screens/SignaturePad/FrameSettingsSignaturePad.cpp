/*
 * Builds a settings page on which a signature can be tried out and signature capture switched on
 * or off. The constructor lays out the controls, fills them and only then connects them, so
 * filling them runs no handler. A test capture goes through TSignatureCapture, is encoded in the
 * chosen format, and the bytes land in an unbound picture control, from which they can be saved to
 * a file. ActionList1Update derives from that picture whether saving is enabled, and is called by
 * the handlers that change it. The checkbox works apart from all this and writes its setting
 * itself.
 */
#include "Media/Screens/SignaturePad/FrameSettingsSignaturePad.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "Media/SignatureCapture.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Pages/SettingsPageTitle.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

const QString introText = QStringLiteral(
    "This application captures a driver's signature as an image: the driver signs in a signature window with the mouse, "
    "a touch screen or a pen tablet.\n\n"
    "A captured signature image can be saved and printed, making it practical to use laser and ink jet printers to print "
    "multiple copies of a ticket without requiring each copy to be signed.");

} // namespace

TFrameSettingsSignaturePad::TFrameSettingsSignaturePad(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsSignaturePad"));
    dxLayoutControl1 = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControl1"), QStringLiteral("Signature Pad"), &cxLabelTitle);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    auto *intro = new Ui::MarkupLabel(this);
    intro->setObjectName(QStringLiteral("dxFormattedLabel1"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(433);
    intro->setText(introText);
    root->addItem(QStringLiteral("dxLayoutItemIntro"), QString(), intro)->setCaptionVisible(false);

    dxLayoutGroupSignaturePad = root->addGroup(QStringLiteral("dxLayoutGroupWacom"), QStringLiteral("Signature window"));
    Ui::LayoutGroup *row = dxLayoutGroupSignaturePad->addGroup(QStringLiteral("dxLayoutGroupWacomRow"), QStringLiteral("New Group"));
    row->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    cxButtonWacomCapture = new QPushButton(QStringLiteral("Test Signature Capture..."), this);
    cxButtonWacomCapture->setObjectName(QStringLiteral("cxButtonWacomCapture"));
    cxButtonWacomCapture->setToolTip(QStringLiteral("Test Signature Capture..."));
    row->addItem(QStringLiteral("dxLayoutItemWacomCapture"), QString(), cxButtonWacomCapture)->setCaptionVisible(false);
    cxComboBoxImageFormat = new QComboBox(this);
    cxComboBoxImageFormat->setObjectName(QStringLiteral("cxComboBoxImageFormat"));
    // The capture handler switches on the position in this list, not on the text: 1 to 4 pick GIF,
    // JPEG, PNG and TIFF, and 0 falls to its default, the bitmap. Reordering the names means
    // renumbering the cases.
    cxComboBoxImageFormat->addItems({QStringLiteral("Bitmap"), QStringLiteral("GIF"), QStringLiteral("JPEG"), QStringLiteral("PNG"), QStringLiteral("TIFF")});
    cxComboBoxImageFormat->setCurrentIndex(2);
    row->addItem(QStringLiteral("dxLayoutItemImageFormat"), QStringLiteral("Image format:"), cxComboBoxImageFormat);
    // A picture control of its own, not bound to a field: the test signing is only looked at,
    // copied or saved.
    cxImageTest = new Ui::DBImage(nullptr, QString(), this);
    cxImageTest->setObjectName(QStringLiteral("cxImageTest"));
    cxImageTest->setFixedSize(363, 150);
    cxImageTest->setFitMode(Ui::ImageFitMode::Proportional);
    cxImageTest->setMenuItems(int(Ui::ImageMenuItem::Copy) | int(Ui::ImageMenuItem::Delete) | int(Ui::ImageMenuItem::Save));
    dxLayoutGroupSignaturePad->addItem(QStringLiteral("dxLayoutItemTestImage"), QStringLiteral("Test image:"), cxImageTest);
    ActionSaveAs = new QAction(QStringLiteral("Save As..."), this);
    ActionSaveAs->setObjectName(QStringLiteral("ActionSaveAs"));
    cxButtonSaveAs = new QPushButton(ActionSaveAs->text(), this);
    cxButtonSaveAs->setObjectName(QStringLiteral("cxButtonSaveAs"));
    dxLayoutGroupSignaturePad->addItem(QStringLiteral("dxLayoutItemSaveAs"), QString(), cxButtonSaveAs)->setCaptionVisible(false);

    dxLayoutCheckBoxSignatureCaptureEnabled = new QCheckBox(QStringLiteral("Signature capture enabled"), this);
    dxLayoutCheckBoxSignatureCaptureEnabled->setObjectName(QStringLiteral("dxLayoutCheckBoxSignatureCaptureEnabled"));
    root->addItem(QStringLiteral("dxLayoutItemSignatureCaptureEnabled"), QString(), dxLayoutCheckBoxSignatureCaptureEnabled)->setCaptionVisible(false);
    HideSettingsPageGroupFrames(dxLayoutControl1);

    // Without a screen to sign on there is no pad, and the switch is left as stored.
    const bool installed = IsSigCtlInstalled();
    dxLayoutGroupSignaturePad->setVisible(installed);
    if (installed) {
        const TWeighOutSettings settings;
        dxLayoutCheckBoxSignatureCaptureEnabled->setChecked(settings.GetSignatureCaptureEnabled());
    }
    Ui::ConnectShowingErrors(cxButtonWacomCapture, &QPushButton::clicked, this, &TFrameSettingsSignaturePad::cxButtonWacomCaptureClick);
    connect(cxComboBoxImageFormat, &QComboBox::currentIndexChanged, this, &TFrameSettingsSignaturePad::cxComboBoxImageFormatPropertiesChange);
    connect(cxButtonSaveAs, &QPushButton::clicked, ActionSaveAs, &QAction::trigger);
    Ui::ConnectShowingErrors(ActionSaveAs, this, &TFrameSettingsSignaturePad::ActionSaveAsExecute);
    // Its menu's Delete empties it: there is nothing to save then.
    connect(cxImageTest, &Ui::DBImage::pictureChanged, this, &TFrameSettingsSignaturePad::ActionList1Update);
    // setChecked does not emit clicked, so showing a stored value never writes it back; toggled
    // would fire for that as well.
    connect(dxLayoutCheckBoxSignatureCaptureEnabled, &QCheckBox::clicked, this,
            &TFrameSettingsSignaturePad::dxLayoutCheckBoxSignatureCaptureEnabledClick);
    // No picture has been set yet, so saving starts out disabled.
    ActionList1Update();
}

void TFrameSettingsSignaturePad::cxButtonWacomCaptureClick()
{
    TSignatureCapture capture;
    if (capture.TestCapture()) {
        QBuffer *stream = nullptr;
        switch (cxComboBoxImageFormat->currentIndex()) {
        case 1: stream = capture.SaveAsGIF(); break;
        case 2: stream = capture.SaveAsJPEG(); break;
        case 3: stream = capture.SaveAsPNG(); break;
        case 4: stream = capture.SaveAsTIFF(); break;
        default: stream = capture.SaveAsBitmap(); break;
        }
        const QByteArray bytes = stream->data();
        // Reading the bytes back is the check on the encoder: if no picture comes out of them, the
        // control is emptied and shows a message naming the format instead, for JPEG "This
        // computer cannot write JPEG images."
        if (Ui::ReadPicture(bytes).isNull()) {
            cxImageTest->setPictureBytes(QByteArray());
            cxImageTest->setEmptyText(QStringLiteral("This computer cannot write %1 images.").arg(cxComboBoxImageFormat->currentText()));
        } else {
            // Removes a message left by an earlier attempt that failed.
            cxImageTest->setEmptyText(QString());
            cxImageTest->setPictureBytes(bytes);
        }
        ActionList1Update();
    }
    // Stands outside the branch, so it also runs when the capture gave no signature.
    capture.ShowCaptureResult();
}

void TFrameSettingsSignaturePad::cxComboBoxImageFormatPropertiesChange()
{
    // The picture on show was encoded in the format chosen before, and a message would name that
    // format, so both go; it takes a new test capture to see the new format.
    cxImageTest->setEmptyText(QString());
    cxImageTest->setPictureBytes(QByteArray());
    ActionList1Update();
}

void TFrameSettingsSignaturePad::ActionSaveAsExecute()
{
    try {
        // Only VdError is turned into a message here; any other exception leaves this method for
        // the connection made in the constructor.
        cxImageTest->saveToFileDialog();
    } catch (const VdError &error) {
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void TFrameSettingsSignaturePad::ActionList1Update()
{
    // A null QImage is 0 by 0, so it counts as nothing to save. The button is set along with the
    // action because it only borrows the action's text and triggers it; it does not follow the
    // action's enabled state.
    const QImage &picture = cxImageTest->picture();
    const bool shown = picture.height() >= 1 && picture.width() > 0;
    ActionSaveAs->setEnabled(shown);
    cxButtonSaveAs->setEnabled(shown);
}

void TFrameSettingsSignaturePad::dxLayoutCheckBoxSignatureCaptureEnabledClick()
{
    // The settings object lives just for this click, so the page keeps no copy that could grow
    // stale while it is open.
    TWeighOutSettings settings;
    settings.SetSignatureCaptureEnabled(dxLayoutCheckBoxSignatureCaptureEnabled->isChecked());
    settings.Save();
}
