#pragma once

#include <QImage>

typedef struct _GstSample GstSample;

namespace Video {

// The picture of a raw video sample in BGRx (the format every stream pipeline ends in), copied
// row by row into an image of its own; a null image for a sample without a readable buffer.
QImage ImageFromSample(GstSample *sample);

} // namespace Video
