#include "bench_camera.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "capturesink/capture_sink.h"
#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/root.h"
#include "win/devices.h"
#include "win/kernel.h"
#include "win/ole.h"

namespace bench {

BenchRoot::BenchRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a platform root");
    }
    root_ = pattern;
    ::setenv("VISTREL_ROOT", root_.c_str(), 1);
    platform::setRootDirectory(root_);
    if (!glimmercam::install() || !capturesink::install()) {
        throw std::runtime_error("cannot install the camera");
    }
    CoInitialize(nullptr);
}

BenchRoot::~BenchRoot() {
    CoUninitialize();
    glimmercam::test::unload();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

bool Preview::build() {
    ComPtr<ICaptureGraphBuilder> builder;
    ComPtr<ICreateDevEnum> devices;
    ComPtr<IEnumMoniker> each;
    if (FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder, nullptr, CLSCTX_INPROC,
                                IID_ICaptureGraphBuilder, builder.putVoid())) ||
        FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICreateDevEnum, devices.putVoid())) ||
        devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, each.put(), 0) != S_OK) {
        return false;
    }
    IMoniker* moniker = nullptr;
    if (each->Next(1, &moniker, nullptr) != S_OK) {
        return false;
    }
    moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, camera.putVoid());
    moniker->Release();
    if (!camera ||
        FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                graph.putVoid())) ||
        FAILED(builder->SetFiltergraph(graph.get())) ||
        FAILED(graph->AddFilter(camera.get(), nullptr)) ||
        builder->RenderStream(&PIN_CATEGORY_PREVIEW, camera.get(), nullptr, nullptr) != S_OK ||
        FAILED(builder->FindInterface(&PIN_CATEGORY_PREVIEW, camera.get(), IID_IVideoWindow,
                                      window.putVoid())) ||
        FAILED(CoCreateInstance(capturesink::kClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                                sink.putVoid())) ||
        FAILED(graph->AddFilter(sink.get(), nullptr)) ||
        builder->RenderStream(&PIN_CATEGORY_CAPTURE, camera.get(), nullptr, sink.get()) != S_OK) {
        return false;
    }
    control = graph.as<IMediaControl>();
    frames = window.as<IVideoFrameAccess>();
    return control && frames;
}

void Preview::stop() {
    if (control) {
        control->Stop();
    }
}

CameraRegisters::CameraRegisters()
    : device_(CreateFileA(glimmercam::kDevicePath, GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    glimmercam::test::settle();
}

CameraRegisters::~CameraRegisters() {
    if (device_ != INVALID_HANDLE_VALUE) {
        CloseHandle(device_);
    }
}

std::uint8_t CameraRegisters::write(std::uint8_t reg, std::uint8_t value) {
    std::uint8_t input[3] = {glimmercam::kCmdWriteRegister, reg, value};
    std::uint32_t reply = reg;
    DWORD returned = 0;
    DeviceIoControl(device_, glimmercam::kIoctlCommand3, input, sizeof input, &reply, sizeof reply,
                    &returned, nullptr);
    return static_cast<std::uint8_t>(reply & 0xFF);
}

double meanLuma(IVideoFrameAccess* frames) {
    VideoFrameInfo info{};
    frames->GetFrameInfo(&info);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(info.width) * info.height);
    frames->CopyFrame(reinterpret_cast<BYTE*>(pixels.data()), static_cast<DWORD>(pixels.size() * 4),
                      &info);
    double sum = 0;
    for (std::uint32_t p : pixels) {
        sum += 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
    }
    return pixels.empty() ? 0 : sum / static_cast<double>(pixels.size());
}

} // namespace bench
