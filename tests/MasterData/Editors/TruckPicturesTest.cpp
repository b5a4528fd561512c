/*
 * Runs the truck editor's camera, capture and clear buttons against fake cameras and checks what
 * lands in the dataset and in the table. The fixture inserts truck T1, opens the tile and puts the
 * editor into a shown host window. A test then switches the camera on, waits until it runs, and
 * captures. A capture changes the row being edited and the database sees it after a post, so the
 * tests look at both sides: the editor's dataset, and T1 read back by SQL.
 */
#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QToolButton>

#include "EditorFixture.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/CameraControl.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/Data/MemTableRows.h"
#include "support/WaitFor.h"

namespace {

using B = Ui::DBNavigator::Button;

// The Trucks tile with one truck, on a computer with two web cameras of full HD.
class TruckPicturesTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Leaves tile and editor unset, which is why the tests start with REQUIRE_READY and
        // TearDown checks the page.
        if (!ready)
            return;
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, tare, total_tare) VALUES ('T1', 9000, 9000)"));
        tile = openTile(QStringLiteral("TFrameEditorTruck"));
        editor = qobject_cast<TFrameEditorTruck *>(tile.page);
        ASSERT_TRUE(editor);
        // A widget counts as visible only while its ancestors are shown, so the isVisible() check
        // in the first test needs this parent and the show() after it.
        editor->setParent(host.get());
        host->show();
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }

    QToolButton *button(const char *name) const { return editor->findChild<QToolButton *>(QLatin1String(name)); }
    // Reads past the editor's dataset, straight from the table, so an unposted picture is not
    // seen. A NULL column comes back as an empty array. The column name is spliced into the SQL,
    // so pass literals.
    QByteArray stored(const char *column) const
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT %1 FROM vndrel30_truck WHERE truck_id = 'T1'").arg(QLatin1String(column)))
            .toByteArray();
    }
    // The camera need not be running as soon as the switch is clicked, so this polls its state and
    // gives false when the limit passes.
    bool running() const
    {
        return WaitFor([this] { return editor->dxCameraControl1->state() == Video::CameraControl::State::Running; }, 3000);
    }

    // As a member it is built before SetUp runs, so the fake cameras are in place when the tile
    // opens.
    FakeVideoDevices devices{{QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")}, QSize(1920, 1080)};
    OpenTile tile;
    TFrameEditorTruck *editor = nullptr;
};

// Empty bytes give an invalid size, so a picture that was not stored fails the comparison too. The
// reader opens the buffer itself.
QSize jpegSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    return reader.size();
}

} // namespace

// The camera gives 1920 x 1080, so a third of each side is 640 x 360.
TEST_P(TruckPicturesTest, TheCameraFillsTheDriverAndLicencePicturesAThirdOfItsSizeStoredWithThePost)
{
    REQUIRE_READY();
    EXPECT_TRUE(editor->dxLayoutGroupIdentification->isVisible());
    QToolButton *captureDriver = button("cxButtonCaptureImageDriver");
    QToolButton *captureLicence = button("cxButtonCaptureImageDriverLicence");
    ASSERT_TRUE(captureDriver && captureLicence);
    EXPECT_FALSE(captureDriver->isEnabled()) << "the camera is off";
    EXPECT_FALSE(captureLicence->isEnabled());

    editor->dxToggleSwitchWebCamera->click();
    ASSERT_TRUE(running());
    EXPECT_TRUE(captureDriver->isEnabled());
    EXPECT_TRUE(captureLicence->isEnabled());
    captureDriver->click();
    Data::Dataset *rows = editor->DataSourceFrameEditor->dataSet();
    EXPECT_EQ(rows->state(), Data::DatasetState::Edit) << "stored with the next post";
    EXPECT_TRUE(stored("image_driver").isEmpty());
    EXPECT_EQ(editor->cxDBImageDriver->picture().size(), QSize(640, 360)) << "the picture shows at once";
    // The row is already in edit from the first capture; the one post below stores both pictures.
    captureLicence->click();
    click(editor, B::Post);
    EXPECT_EQ(jpegSize(stored("image_driver")), QSize(640, 360));
    EXPECT_EQ(jpegSize(stored("image_driver_licence")), QSize(640, 360));

    editor->dxToggleSwitchWebCamera->click();
    EXPECT_FALSE(captureDriver->isEnabled()) << "switched off";

    // Clearing works with the camera off and, like a capture, waits for the post.
    button("cxButtonClearImageDriver")->click();
    EXPECT_EQ(rows->state(), Data::DatasetState::Edit);
    click(editor, B::Post);
    EXPECT_TRUE(stored("image_driver").isEmpty());
    EXPECT_FALSE(stored("image_driver_licence").isEmpty()) << "only the driver's picture was cleared";
}

TEST_P(TruckPicturesTest, ACaptureIntoAMissingOrNonBlobFieldDoesNothing)
{
    REQUIRE_READY();
    // With the camera running, the field alone is left to stop the captures below.
    editor->dxToggleSwitchWebCamera->click();
    ASSERT_TRUE(running());
    QObject owner;
    // image_driver is text here and image_driver_licence is missing.
    Data::MemTable *other = MakeMemTable(&owner, "Trucks", {{"truck_id", Data::FieldType::String}, {"image_driver", Data::FieldType::String}},
                                         {{QStringLiteral("T9"), QStringLiteral("kept")}});
    Data::Dataset *trucks = editor->DataSourceFrameEditor->dataSet();
    editor->DataSourceFrameEditor->setDataSet(other);
    editor->ActionCaptureImageDriver->trigger();
    editor->ActionCaptureImageDriverLicence->trigger();
    // Still in browse: an unsuitable field is turned down before the row is put into edit.
    EXPECT_EQ(other->state(), Data::DatasetState::Browse);
    EXPECT_EQ(other->fieldByName(QStringLiteral("image_driver"))->asString(), QStringLiteral("kept"));
    // The substitute table belongs to the local owner and goes with it at the end of the test, so
    // the editor gets its own dataset back before TearDown leaves the tile.
    editor->DataSourceFrameEditor->setDataSet(trucks);
}

INSTANTIATE_TEST_SUITE_P(Engines, TruckPicturesTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
