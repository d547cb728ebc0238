// Media probing through Media Foundation: the source resolver opens the file
// as a media source; its presentation descriptor gives the length
// (MF_PD_DURATION, 100-ns units) and the video stream's media type its frame
// rate (MF_MT_FRAME_RATE). Windows 7 and later have it where DirectShow has
// no filter for a file.
#include "platform/media_probe_mf.h"

#include <windows.h>

#include <mfapi.h>
#include <mfidl.h>

#include "platform/com_ref_win32.h"

namespace platform {

namespace {

// The frame rate of the first video stream, as numerator and denominator.
bool video_rate(IMFPresentationDescriptor* pd, UINT32& num, UINT32& den) {
    DWORD streams = 0;
    if (FAILED(pd->GetStreamDescriptorCount(&streams))) return false;
    for (DWORD i = 0; i < streams; ++i) {
        BOOL selected = FALSE;
        ComRef<IMFStreamDescriptor> sd;
        ComRef<IMFMediaTypeHandler> handler;
        ComRef<IMFMediaType> type;
        GUID major = {};
        if (SUCCEEDED(pd->GetStreamDescriptorByIndex(i, &selected, sd.put())) &&
            SUCCEEDED(sd->GetMediaTypeHandler(handler.put())) &&
            SUCCEEDED(handler->GetMajorType(&major)) && major == MFMediaType_Video &&
            SUCCEEDED(handler->GetCurrentMediaType(type.put())) &&
            SUCCEEDED(MFGetAttributeRatio(type.get(), MF_MT_FRAME_RATE, &num, &den)) && num > 0 &&
            den > 0)
            return true;
    }
    return false;
}

class MediaFoundationProbe final : public MediaProbe {
  public:
    std::optional<MediaLength> media_probe(const std::string& path) override {
        const std::wstring wide = wide_from_ansi(path);
        if (wide.empty()) return std::nullopt;
        ComScope com;
        if (FAILED(MFStartup(MF_VERSION, MFSTARTUP_LITE))) return std::nullopt;
        std::optional<MediaLength> result;
        {
            ComRef<IMFSourceResolver> resolver;
            ComRef<IUnknown> object;
            ComRef<IMFMediaSource> source;
            ComRef<IMFPresentationDescriptor> pd;
            MF_OBJECT_TYPE kind = MF_OBJECT_INVALID;
            if (SUCCEEDED(MFCreateSourceResolver(resolver.put())) &&
                SUCCEEDED(resolver->CreateObjectFromURL(
                    wide.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_READ, nullptr, &kind,
                    object.put())) &&
                SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(source.put()))) &&
                SUCCEEDED(source->CreatePresentationDescriptor(pd.put()))) {
                UINT64 duration = 0;
                UINT32 num = 0, den = 0;
                if (SUCCEEDED(pd->GetUINT64(MF_PD_DURATION, &duration)) &&
                    video_rate(pd.get(), num, den))
                    result = media_length(-1, static_cast<int64_t>(duration),
                                          static_cast<int64_t>(10000000ULL * den / num));
            }
            if (source) source->Shutdown();
        }
        MFShutdown();
        return result;
    }
};

} // namespace

MediaProbe& media_foundation_probe() {
    static MediaFoundationProbe probe;
    return probe;
}

} // namespace platform
