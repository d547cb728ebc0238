// Media probing through DirectShow: the file is rendered into a filter graph,
// its length read from IMediaSeeking and its frame duration from IBasicVideo.
#include "platform/media_probe.h"

#include <windows.h>

#include <dshow.h>

#include "platform/com_ref_win32.h"

#include <cmath>

namespace platform {
namespace {

class DirectShowProbe final : public MediaProbe {
  public:
    std::optional<MediaLength> media_probe(const std::string& path) override {
        // COM is entered here, before the ComRef locals, so those locals are destroyed first and
        // each reference is released before the ComScope destructor calls CoUninitialize.
        ComScope com;
        const std::wstring wide = wide_from_ansi(path);
        if (wide.empty()) return std::nullopt;
        ComRef<IGraphBuilder> graph;
        ComRef<IMediaSeeking> seeking;
        ComRef<IBasicVideo> video;
        std::optional<MediaLength> result;
        if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IGraphBuilder, graph.put_void())) &&
            SUCCEEDED(graph->RenderFile(wide.c_str(), nullptr))) {
            // A frames value of -1 marks a frame count that was not read, and a duration of 0
            // marks a length that was not read; each failed step below puts its marker back.
            LONGLONG duration = 0, frames = -1;
            REFTIME frame_seconds = 0;
            if (SUCCEEDED(graph->QueryInterface(IID_IMediaSeeking, seeking.put_void()))) {
                // The frame count is asked for only when the graph supports the frame time format.
                // If SetTimeFormat fails, frames keeps -1 without GetDuration being called.
                if (seeking->IsFormatSupported(&TIME_FORMAT_FRAME) == S_OK &&
                    SUCCEEDED(seeking->SetTimeFormat(&TIME_FORMAT_FRAME)) &&
                    FAILED(seeking->GetDuration(&frames)))
                    frames = -1;
                // The time format is set back to media time (100-ns units) before the length is
                // read, since the step above may have left the graph counting in frames.
                if (FAILED(seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME)) ||
                    FAILED(seeking->GetDuration(&duration)))
                    duration = 0;
            }
            // When the graph has no IBasicVideo, as with a file without a video stream,
            // frame_seconds stays 0.
            if (SUCCEEDED(graph->QueryInterface(IID_IBasicVideo, video.put_void())) &&
                FAILED(video->get_AvgTimePerFrame(&frame_seconds)))
                frame_seconds = 0;
            // REFTIME is in seconds, so multiplying by 1e7 gives 100-ns units: 0.04 s per frame
            // becomes 400000.
            result = media_length(frames, duration, std::llround(frame_seconds * 1e7));
        }
        return result;
    }
};

} // namespace

// One probe object serves the whole process.
MediaProbe& native_media_probe() {
    static DirectShowProbe probe;
    return probe;
}

} // namespace platform
