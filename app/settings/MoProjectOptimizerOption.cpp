/*
 * Saves and loads the optimiser options through one shared field list, so both directions use the
 * same names in the same order.
 */
#include "app/settings/MoProjectOptimizerOption.h"

template <typename Archive>
bool MoProjectOptimizer::Option::serialize(Archive& archive, unsigned int) {
    archive & makeXmlNameValue(u"combineCellMap", combineCellMap);
    archive & makeXmlNameValue(u"adjustSafeSize", adjustSafeSize);
    archive & makeXmlNameValue(u"keepSquare", keepSquare);
    archive & makeXmlNameValue(u"inputIsFolder", inputIsFolder);
    archive & makeXmlNameValue(u"procSubFolders", procSubFolders);
    archive & makeXmlNameValue(u"limitSize", limitSize);
    archive & makeXmlNameValue(u"borderPadding", borderPadding);
    archive & makeXmlNameValue(u"shapePadding", shapePadding);
    archive & makeXmlNameValue(u"inputPath", inputPath);
    archive & makeXmlNameValue(u"outputPath", outputPath);
    // The results of the single fields are not looked at, so save and load return true whenever
    // they return.
    return true;
}

bool MoProjectOptimizer::Option::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // The shared serialize cannot be const because loading assigns to the fields, hence the cast
    // here.
    return const_cast<Option*>(this)->serialize(archive, version);
}

bool MoProjectOptimizer::Option::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version);
}
