/*
 * Copies the shaders that a binding table names, with all that they include, into one folder and
 * points the table at the copies. ProcessObject hands each URL to ProcessFile, which reserves a
 * copy, finds the includes, recurses into them and finally writes the text with its statements
 * redirected. copies_ maps each source to its copy and sources_ keeps the order of discovery; both
 * start afresh for each table, while created_ gathers the files of all tables until Destruct.
 */
#include "toolkit/io/import/processors/shader_dependency.h"

#include <new>

#include "platform/file_system.h"
#include "platform/system.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/path.h"
#include "toolkit/geometry/binding/binding_table.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr std::string_view kKeyword = "#include";

// Views of a shader's text.
struct Statement {
    std::string_view whole;
    std::string_view name;
};

std::optional<std::string> ReadShader(const KString& path) {
    if (KFbxGetFileSize(path) >= limits::kMaxShaderBytes) return std::nullopt;
    return platform::ReadWholeFile(path);
}

// In `#include <a.h>` the whole is that text and the name is `a.h`. The views point into `text`,
// which must outlive them.
std::vector<Statement> FindStatements(std::string_view text) {
    constexpr std::size_t kNone = std::string_view::npos;
    // Cut here, a search for '>' either succeeds or ends at once, instead of scanning the rest of
    // the text for every unclosed '<'. Without any '>' the view is empty.
    const std::string_view up_to_last_bracket = text.substr(0, text.rfind('>') + 1);
    std::vector<Statement> statements;
    for (std::size_t start = text.find(kKeyword); start != kNone;) {
        const std::size_t open = text.find_first_of("<\"", start);
        if (open == kNone) break;
        const std::size_t close =
            text[open] == '<' ? up_to_last_bracket.find('>', open) : text.find('"', open + 1);
        if (close != kNone) {
            statements.push_back(
                {text.substr(start, close + 1 - start), text.substr(open + 1, close - open - 1)});
        }
        // An unclosed statement is skipped, and the search resumes behind its opening mark, so it
        // always advances.
        start = text.find(kKeyword, close != kNone ? close : open);
    }
    return statements;
}

}  // namespace

bool KFbxProcessorShaderDependency::ConstructProperties(bool force) {
    KFbxProcessor::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(RootProcessPath, "RootProcessPath", DataType::kString, "");
    setup.Declare(CleanupOnDestroy, "CleanupOnDestroy", DataType::kBool, true);
    setup.Declare(AdditionalIncludePaths, "AdditionalIncludePaths", DataType::kString, "");
    return true;
}

void KFbxProcessorShaderDependency::Destruct(bool recursive, bool dependents) {
    try {
        if (CleanupOnDestroy.Get()) created_.RemoveAll();
    } catch (const std::bad_alloc&) {
        // The files stay behind; the object must go all the same.
    }
    KFbxProcessor::Destruct(recursive, dependents);
}

bool KFbxProcessorShaderDependency::ProcessObject(KFbxObject& object) {
    const auto* table = KFbxObjectCast<KFbxBindingTable>(&object);
    if (!table) return true;
    if (!PrepareFolder()) return false;
    copies_.clear();
    sources_.clear();
    search_folders_.RemoveAllXRefProjects();

    KString urls;
    HookSet<KString> listed;
    const int url_count = KFbxXRefManager::GetUrlCount(table->DescAbsoluteURL);
    for (int index = 0; index < url_count; ++index) {
        const KString source = KFbxXRefManager::GetUrl(table->DescAbsoluteURL, index);
        if (!ProcessFile(source, 0)) return false;
        if (index > 0) urls += kUrlSeparator;
        urls += copies_[source];
        listed.insert(source);
    }
    for (const KString& source : sources_) {
        // Files reached only through includes follow the listed ones. If the table names a.fx and
        // that includes b.fxh, the result is the copy of a.fx, then that of b.fxh.
        if (!listed.contains(source)) urls += kUrlSeparator + copies_[source];
    }
    if (urls.IsEmpty()) return false;
    // Set only once everything has succeeded; any earlier failure leaves the table's URLs as they
    // were.
    table->DescAbsoluteURL.Set(urls);
    return true;
}

bool KFbxProcessorShaderDependency::PrepareFolder() {
    // Two ids keep the default folders of different processors and processes apart. The path is
    // stored, so later tables share the folder.
    if (RootProcessPath.Get().IsEmpty()) {
        RootProcessPath.Set(WithTrailingSeparator(KFbxGetTempFolder()) + "fbx.shader.temp." +
                            std::to_string(GetUniqueID()) + '.' +
                            std::to_string(platform::CurrentProcessId()) + '\\');
    }
    return created_.MakeFolder(RootProcessPath.Get());
}

bool KFbxProcessorShaderDependency::ProcessFile(const KString& source, int depth) {
    if (copies_.contains(source)) return true;
    // The depth counts from 0 at a listed file. A file that already has a copy passes above,
    // however deep it is.
    if (depth == limits::kMaxNestingDepth || !KFbxFileExists(source)) return false;
    // Entered before its includes are followed, which ends a cycle.
    const std::optional<KString> copy = created_.MakeFile(RootProcessPath.Get(), KFbxExtractFileName(source));
    if (!copy) return false;
    copies_.emplace(source, *copy);
    sources_.push_back(source);

    // Stays registered while the includes are followed, so a nested file is also searched for in
    // the folders of the files that led to it.
    search_folders_.AddXRefProject(source, KFbxExtractFolder(source));
    std::vector<Include> includes;
    if (!GetIncludes(source, includes, search_folders_)) return false;
    for (const Include& include : includes) {
        if (!ProcessFile(include.path, depth + 1)) return false;
    }
    search_folders_.RemoveXRefProject(source);
    // Comes last, because it needs the copy's name for every include.
    return RewriteIncludes(source, *copy, includes);
}

bool KFbxProcessorShaderDependency::GetIncludes(const KString& file, std::vector<Include>& includes,
                                                const KFbxXRefManager& projects) const {
    const std::optional<std::string> text = ReadShader(file);
    if (!text) return false;
    for (const Statement& statement : FindStatements(*text)) {
        KString path;
        if (!projects.FindFileInProjects(statement.name, path)) return false;
        includes.push_back({statement.whole, path});
    }
    return true;
}

bool KFbxProcessorShaderDependency::RewriteIncludes(const KString& source, const KString& copy,
                                                    const std::vector<Include>& includes) const {
    // The keys are views of the statements in `includes`, which outlives the map. A statement that
    // occurs twice needs one entry.
    HookMap<std::string_view, KString> replacements;
    for (const Include& include : includes) {
        const auto found = copies_.find(include.path);
        if (found == copies_.end()) return false;
        // The bare file name is enough, as all copies lie in one folder. `#include <lib/a.h>`
        // becomes `#include "a.h"`, or "a1.h" if that name was taken.
        replacements.try_emplace(include.statement.View(),
                                 KString(kKeyword) + " \"" + KFbxExtractFileName(found->second) + '"');
    }
    const std::optional<std::string> text = ReadShader(source);
    if (!text) return false;

    // In one pass, since a replacement may read like another of the statements.
    std::string rewritten;
    // Marks the end of the source text already carried over. Each round appends what lies between
    // it and the statement, then the replacement; the tail follows at the end, so a shader without
    // includes is copied unchanged.
    const char* done = text->data();
    for (const Statement& statement : FindStatements(*text)) {
        const auto replacement = replacements.find(statement.whole);
        if (replacement == replacements.end()) continue;
        rewritten.append(done, statement.whole.data()).append(replacement->second.View());
        done = statement.whole.data() + statement.whole.size();
    }
    return platform::WriteWholeFile(copy, rewritten.append(done, text->data() + text->size()));
}

}  // namespace zntkit
