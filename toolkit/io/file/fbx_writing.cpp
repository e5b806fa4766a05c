// Writing fields and values.
#include "toolkit/io/file/fbx_impl.h"
#include "toolkit/io/file/format.h"

namespace zntkit {

// Null while no stream is open, which turns the FieldWrite calls below into no-ops, even when a
// writer already exists.
FieldWriter* KFbxImpl::Writer() {
    if (!file.stream || !file.stream->IsOpen()) return nullptr;
    // The writer is built by the first call that finds the stream open, and later calls reuse it
    // while it exists. The header's format and byte order and fbx7_enabled must therefore be
    // settled before the first write.
    if (!writer)
        writer.emplace(*file.stream, error,
                       FieldWriter::Style{file.header.binary, file.header.order, fbx7_enabled});
    return &*writer;
}

void KFbx::FieldWriteBegin(std::string_view name) {
    if (FieldWriter* writer = impl_->Writer()) writer->Begin(name);
}

void KFbx::FieldWriteEnd() {
    if (FieldWriter* writer = impl_->Writer()) writer->End();
}

void KFbx::FieldWriteBlockBegin() {
    if (FieldWriter* writer = impl_->Writer()) writer->BlockBegin();
}

void KFbx::FieldWriteBlockEnd() {
    if (FieldWriter* writer = impl_->Writer()) writer->BlockEnd();
}

void KFbx::FieldWriteChar(char value) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteChar(value);
}

void KFbx::FieldWriteInt(int value) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteInt(value);
}

void KFbx::FieldWriteInt64(std::int64_t value) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteInt64(value);
}

void KFbx::FieldWriteFloat(float value) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteFloat(value);
}

void KFbx::FieldWriteDouble(double value) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteDouble(value);
}

void KFbx::FieldWriteString(TextView text) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteString(text);
}

void KFbx::FieldWriteRaw(std::span<const std::uint8_t> bytes) {
    if (FieldWriter* writer = impl_->Writer()) writer->WriteRaw(bytes);
}

// The version decides the type of the stored value: seconds as a double before
// kFirstVersionWithTicks, a 64-bit count of ticks from then on.
void KFbx::FieldWriteTime(KTime time) {
    if (impl_->CurrentVersion() < fbx::kFirstVersionWithTicks) {
        FieldWriteDouble(time.GetSecondDouble());
    } else {
        FieldWriteInt64(time.GetTicks());
    }
}

// Two values of the same field, start first. Both go through FieldWriteTime, so they take the same
// form for a given version.
void KFbx::FieldWriteTimeSpan(const KTimeSpan& span) {
    FieldWriteTime(span.start);
    FieldWriteTime(span.stop);
}

}  // namespace zntkit
