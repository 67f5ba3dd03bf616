/*
 * Holds the optimiser's options with their starting values and lets them be written to and read
 * from an XML archive. Both public methods pass through one private template.
 */
#pragma once
// The options of the project optimiser, which the optimise dialog edits and
// the preferences keep ("projectOptimizerOption").

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

class MoProjectOptimizer {
public:
    class Option {
    public:
        bool save(MoXmlOutputArchive& archive, unsigned int version) const;
        bool load(MoXmlInputArchive& archive, unsigned int version);

        bool combineCellMap = true;
        bool adjustSafeSize = true;
        bool keepSquare = false;
        bool inputIsFolder = false;
        bool procSubFolders = false;
        int limitSize = 4096;
        int borderPadding = 4;
        int shapePadding = 8;
        UnicodeString inputPath;
        UnicodeString outputPath;

    private:
        // Defined in the .cpp file, where save and load instantiate it for their archive types; a
        // new option needs its line there to be stored.
        template <typename Archive>
        bool serialize(Archive& archive, unsigned int version);
    };

    Option option;
};
