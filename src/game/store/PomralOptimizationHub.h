#pragma once

#include <string>
#include <vector>

// The stored report of a review of the game's textures and materials. The tools that scan and show it are not
// part of the game, and nothing in the game reads it.

namespace drennholt::PomralStudio::Optimization {

enum class PomralOptimizationTarget { Android = 0, iOS = 1, Standalone = 2 };
enum class PomralTextureSortMode { EstimatedSavings = 0, LargestImportedTexture = 1, Name = 2 };
enum class PomralMaterialSortMode { MaterialSlots = 0, RendererCount = 1, ShaderName = 2 };

/// One texture as it is imported now, and the cheaper settings suggested for it. Sizes are in megabytes.
struct PomralTextureRecommendation {
    /// The asset's name.
    std::string texture;
    std::string assetPath;
    std::string textureType;
    std::string usageCategory;
    std::string currentFormat;
    std::string suggestedFormat;
    std::string currentCompression;
    std::string suggestedCompression;
    int importedWidth = 0;
    int importedHeight = 0;
    int currentMaxSize = 0;
    int suggestedMaxSize = 0;
    bool hasAlpha = false;
    bool mipmapsEnabled = false;
    bool suggestedMipmapsEnabled = false;
    bool isReadable = false;
    /// Has a suggestion worth acting on.
    bool actionable = false;
    float estimatedCurrentSizeMb = 0;
    float estimatedSuggestedSizeMb = 0;
    float estimatedSavingsMb = 0;
    std::string reason;
};

/// One material's use of its shader.
struct PomralMaterialUsageEntry {
    /// The asset's name.
    std::string material;
    std::string materialName;
    int rendererCount = 0;
    int materialSlots = 0;
    std::string note;
    std::string sceneNames;
};

/// The materials that share one shader.
struct PomralMaterialShaderGroup {
    std::string shaderName;
    std::string shaderHint;
    int materialCount = 0;
    int rendererCount = 0;
    int materialSlots = 0;
    std::vector<PomralMaterialUsageEntry> materials;
};

/// Each scan replaces its list, summary and time stamp whole, and the lists keep the scanner's order: the
/// sort modes are for whoever views them.
class PomralOptimizationHub {
public:
    PomralOptimizationTarget TargetPlatform() const { return targetPlatform; }
    void SetTargetPlatform(PomralOptimizationTarget value) { targetPlatform = value; }
    const std::string& TextureSearchRoot() const { return textureSearchRoot; }
    void SetTextureSearchRoot(std::string value) { textureSearchRoot = std::move(value); }
    bool OnlyShowActionableTextures() const { return onlyShowActionableTextures; }
    void SetOnlyShowActionableTextures(bool value) { onlyShowActionableTextures = value; }
    PomralTextureSortMode TextureSortMode() const { return textureSortMode; }
    void SetTextureSortMode(PomralTextureSortMode value) { textureSortMode = value; }
    PomralMaterialSortMode MaterialSortMode() const { return materialSortMode; }
    void SetMaterialSortMode(PomralMaterialSortMode value) { materialSortMode = value; }

    const std::vector<PomralTextureRecommendation>& TextureResults() const { return textureResults; }
    const std::vector<PomralMaterialShaderGroup>& MaterialGroups() const { return materialGroups; }
    const std::string& LastTextureScanSummary() const { return lastTextureScanSummary; }
    const std::string& LastMaterialScanSummary() const { return lastMaterialScanSummary; }
    const std::string& LastTextureScanUtc() const { return lastTextureScanUtc; }
    const std::string& LastMaterialScanUtc() const { return lastMaterialScanUtc; }

    /// None empties the list; the summary and time stamp are replaced either way.
    void SetTextureResults(const std::vector<PomralTextureRecommendation>* results, std::string summary,
                           std::string scannedUtc) {
        textureResults = results ? *results : std::vector<PomralTextureRecommendation>();
        lastTextureScanSummary = std::move(summary);
        lastTextureScanUtc = std::move(scannedUtc);
    }

    void SetMaterialGroups(const std::vector<PomralMaterialShaderGroup>* groups, std::string summary,
                           std::string scannedUtc) {
        materialGroups = groups ? *groups : std::vector<PomralMaterialShaderGroup>();
        lastMaterialScanSummary = std::move(summary);
        lastMaterialScanUtc = std::move(scannedUtc);
    }

private:
    PomralOptimizationTarget targetPlatform = PomralOptimizationTarget::Android;
    std::string textureSearchRoot = "Assets/_DrennholtCompany";
    bool onlyShowActionableTextures = true;
    PomralTextureSortMode textureSortMode = PomralTextureSortMode::EstimatedSavings;
    PomralMaterialSortMode materialSortMode = PomralMaterialSortMode::MaterialSlots;
    std::vector<PomralTextureRecommendation> textureResults;
    std::vector<PomralMaterialShaderGroup> materialGroups;
    std::string lastTextureScanSummary = "Texture scan has not been run yet.";
    std::string lastMaterialScanSummary = "Material scan has not been run yet.";
    std::string lastTextureScanUtc;
    std::string lastMaterialScanUtc;
};

} // namespace drennholt::PomralStudio::Optimization
