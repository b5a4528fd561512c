// The camera path: one 640 x 480 frame from the appsink's sample to the image the view paints,
// beside a bare map and copy of the same buffer; and the weighing's capture of two cameras at
// half size, beside a bare scale and JPEG write of the same frames.
// Run (Release build): build-release/bench/bench_CameraCapture

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFile>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstring>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "BenchMain.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/SampleImage.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "support/Fakes/FakeVideoDevices.h"

namespace {

// The two sizes set the caps, the buffer, the bare copy's image and the half-size target of 320 x
// 240. The cameras of TwoCameras are not given them.
constexpr int Width = 640;
constexpr int Height = 480;

// The caller owns the returned sample and must unref it. The buffer holds four bytes a pixel, 640
// * 480 * 4 = 1,228,800 bytes, as the BGRx caps say.
GstSample *frameSample()
{
    gst_init(nullptr, nullptr);
    GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, Width, "height", G_TYPE_INT,
                                        Height, "framerate", GST_TYPE_FRACTION, 10, 1, nullptr);
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, size_t(Width) * Height * 4, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    // The cast keeps the low eight bits, so the pattern wraps: byte 36 is 252 and byte 37 is 259 -
    // 256 = 3.
    for (gsize i = 0; i < map.size; ++i)
        map.data[i] = guint8(i * 7);
    gst_buffer_unmap(buffer, &map);
    GstSample *sample = gst_sample_new(buffer, caps, nullptr, nullptr);
    // The sample took its own references to the buffer and the caps, so dropping these two leaves
    // it their only holder.
    gst_buffer_unref(buffer);
    gst_caps_unref(caps);
    return sample;
}

// The sample is made once before the loop, so only the conversion to an image is timed.
void BM_SampleToViewImage(benchmark::State &state)
{
    GstSample *sample = frameSample();
    for (auto _ : state) {
        QImage image = Video::ImageFromSample(sample);
        benchmark::DoNotOptimize(image.constBits());
    }
    gst_sample_unref(sample);
}
BENCHMARK(BM_SampleToViewImage);

void BM_SampleBareMapAndCopy(benchmark::State &state)
{
    GstSample *sample = frameSample();
    for (auto _ : state) {
        // This pointer is borrowed from the sample and must not be unreffed here.
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        QImage image(Width, Height, QImage::Format_RGB32);
        // One copy is enough because RGB32 rows are 640 * 4 = 2,560 bytes with no padding, so the
        // mapped bytes and the image have the same size. Another pixel format or width could need
        // a copy row by row.
        std::memcpy(image.bits(), map.data, map.size);
        gst_buffer_unmap(buffer, &map);
        benchmark::DoNotOptimize(image.constBits());
    }
    gst_sample_unref(sample);
}
BENCHMARK(BM_SampleBareMapAndCopy);

// Two cameras streaming 640 x 480 frames, switched on, in a frame of a host window.
struct TwoCameras {
    TwoCameras() : devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")})
    {
        const QString file = TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite");
        // Each benchmark call builds a new TwoCameras. Without this removal the rows of the call
        // before would still be there, and the insert below would add two more.
        QFile::remove(file);
        // The frame comes before the insert, which expects the table ip_camera_general to exist
        // and does not create it.
        frame = std::make_unique<TFrameIPCamera>(&host);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-cameras"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("INSERT INTO ip_camera_general (name, device_type, video_device, video_device_index, enabled, "
                                              "capture_operation) VALUES ('Gate', 1, 'Gate Cam', 0, 1, 3), ('Yard', 1, 'Yard Cam', 1, 1, 3)"));
            db.close();
        }
        // Qt wants no handle left on a connection when it is removed, hence the block around db.
        QSqlDatabase::removeDatabase(QStringLiteral("bench-cameras"));
        // The rows were written through another connection, so the module's query has to read them
        // again before the refresh action and the use of the views.
        frame->CameraModule->QueryIPCameraGeneral->refresh();
        frame->ActionCamerasRefresh->trigger();
        for (const auto &view : frame->Views)
            view->OnOffSwitch->click();
        // Both cameras must stream before a benchmark captures or takes currentFrame(); events are
        // processed meanwhile.
        while (!frame->Views[0]->Camera->isStreaming() || !frame->Views[1]->Camera->isStreaming())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    FakeVideoDevices devices;
    QWidget host;
    // Declared last so that it is destroyed first, while its host and the devices still exist.
    std::unique_ptr<TFrameIPCamera> frame;
};

void BM_CaptureTwoCamerasHalfSize(benchmark::State &state)
{
    TwoCameras cameras;
    for (auto _ : state) {
        cameras.frame->CaptureImages(1, 1, 2);
        benchmark::DoNotOptimize(cameras.frame->Images.size());
    }
}
BENCHMARK(BM_CaptureTwoCamerasHalfSize)->Unit(benchmark::kMillisecond);

void BM_CaptureBareScaleAndJpeg(benchmark::State &state)
{
    TwoCameras cameras;
    // The frames are taken once, before the loop, so the timed part is only the scaling and the
    // JPEG encoding.
    const QImage frames[] = {cameras.frame->Views[0]->Camera->currentFrame(), cameras.frame->Views[1]->Camera->currentFrame()};
    for (auto _ : state) {
        for (const QImage &frame : frames) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "jpeg").write(frame.scaled(Width / 2, Height / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            benchmark::DoNotOptimize(bytes.size());
        }
    }
}
BENCHMARK(BM_CaptureBareScaleAndJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The files are installed from the start callback because the data folder is the run's own
    // only once the private home is set up. No end callback is needed: each TwoCameras is gone
    // when its benchmark returns.
    return RunProgramBenchmarks(
        argc, argv, [] { InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder()); }, {});
}
