#include "Platform/Video/SampleImage.h"

#include <cstring>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace Video {

QImage ImageFromSample(GstSample *sample)
{
    if (!sample)
        return {};
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstCaps *caps = gst_sample_get_caps(sample);
    GstVideoInfo info;
    if (!buffer || !caps || !gst_video_info_from_caps(&info, caps) || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGRx)
        return {};
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return {};
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto *data = static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    // BGRx in memory is 0xffRRGGBB read as a little-endian word: Qt's RGB32.
    QImage image(width, height, QImage::Format_RGB32);
    const qsizetype rowBytes = qsizetype(width) * 4;
    if (stride == image.bytesPerLine()) {
        std::memcpy(image.bits(), data, size_t(rowBytes) * size_t(height));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), data + qsizetype(y) * stride, size_t(rowBytes));
    }
    gst_video_frame_unmap(&frame);
    return image;
}

} // namespace Video
