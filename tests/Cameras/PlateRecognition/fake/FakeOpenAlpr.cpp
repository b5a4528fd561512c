// A stand-in for the plate-recognition library: the entry points the wrapper resolves, each
// appending one line of what it was given to the file named by FAKE_ALPR_LOG (so the log
// outlives the library being unloaded), the answer of FAKE_ALPR_RESPONSE, no instance when
// FAKE_ALPR_NULL_INIT is set, and a line for each answer string handed back. Built once whole
// and once without "openalpr_cleanup".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

// C linkage keeps each name unmangled, so a lookup by plain name finds it, and default visibility
// exports it even from a build that hides its symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Arrives by value through a C entry point, where no type check guards the call, so the order and
// size of the four ints must match the caller's struct.
struct Region {
    int x, y, width, height;
};

// Only its address counts, as a handle that is not null; the entry points ignore the handle they
// get back.
int instance = 0;
// Addresses handed out by answer() and not yet given back, compared as pointers and not as text.
std::set<char *> liveAnswers;

void log(const std::string &line)
{
    const char *file = getenv("FAKE_ALPR_LOG");
    if (!file)
        return;
    // Opened and closed for each line, so the text has left the process's buffers before the entry
    // point returns.
    if (FILE *out = fopen(file, "a")) {
        fprintf(out, "%s\n", line.c_str());
        fclose(out);
    }
}

std::string hex(const unsigned char *bytes, long long count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Stops at 64 bytes, so a large image adds at most 128 digits; a byte of 0xAB gives "ab".
    for (long long i = 0; i < count && i < 64; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string region(Region r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," + std::to_string(r.height);
}

char *answer()
{
    const char *response = getenv("FAKE_ALPR_RESPONSE");
    // An unset response gives an empty string, not null. strdup allocates with malloc, which the
    // free() in openalpr_free_response_string relies on.
    char *text = strdup(response ? response : "");
    liveAnswers.insert(text);
    return text;
}

} // namespace

// ---- the library's entry points ----

FAKE_EXPORT void *openalpr_init(const char *country, const char *configFile, const char *runtimeDir)
{
    log(std::string("init ") + country + "|" + configFile + "|" + runtimeDir);
    return getenv("FAKE_ALPR_NULL_INIT") ? nullptr : &instance;
}

FAKE_EXPORT int openalpr_is_loaded(void *)
{
    log("is_loaded");
    return 1;
}

FAKE_EXPORT void openalpr_set_country(void *, const char *country)
{
    log(std::string("set_country ") + country);
}

FAKE_EXPORT void openalpr_set_prewarp(void *, const char *prewarp)
{
    log(std::string("set_prewarp ") + prewarp);
}

FAKE_EXPORT void openalpr_set_default_region(void *, const char *region)
{
    log(std::string("set_default_region ") + region);
}

FAKE_EXPORT void openalpr_set_detect_region(void *, int detect)
{
    log("set_detect_region " + std::to_string(detect));
}

FAKE_EXPORT void openalpr_set_topn(void *, int topN)
{
    log("set_topn " + std::to_string(topN));
}

FAKE_EXPORT void openalpr_set_mask(void *, unsigned char *pixels, int bytesPerPixel, int width, int height)
{
    // The cast makes the product 64 bits wide; 3 bytes for each of 4x2 pixels gives 24 bytes,
    // logged as 48 digits.
    log("set_mask " + std::to_string(bytesPerPixel) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
        hex(pixels, (long long)bytesPerPixel * width * height));
}

FAKE_EXPORT char *openalpr_recognize_rawimage(void *, unsigned char *pixels, int bytesPerPixel, int width, int height, Region roi)
{
    log("recognize_rawimage " + std::to_string(bytesPerPixel) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
        region(roi) + " " + hex(pixels, (long long)bytesPerPixel * width * height));
    return answer();
}

FAKE_EXPORT char *openalpr_recognize_encodedimage(void *, unsigned char *bytes, long long length, Region roi)
{
    log("recognize_encodedimage " + std::to_string(length) + " " + region(roi) + " " + hex(bytes, 4));
    return answer();
}

FAKE_EXPORT void openalpr_free_response_string(char *text)
{
    // Only a pointer still in the set is freed; an address that is not in it is logged and left
    // alone.
    if (liveAnswers.erase(text) == 1) {
        log("answer handed back");
        free(text);
    } else {
        log("unknown answer handed back");
    }
}

#ifndef FAKE_ALPR_WITHOUT_CLEANUP
FAKE_EXPORT void openalpr_cleanup(void *)
{
    log("cleanup");
}
#endif

