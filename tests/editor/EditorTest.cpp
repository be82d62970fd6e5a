/*
 * Creates the editor straight from the processor and checks its type and design size; the
 * processor is declared first so that it outlives the editor.
 */
#include "Template01AudioProcessor.h"
#include "Template01AudioProcessorEditor.h"

#include <gtest/gtest.h>
#include <memory>

TEST (Editor, ProcessorCreatesItAtTheDesignSize)
{
    Template01AudioProcessor processor;
    ASSERT_TRUE (processor.hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<Template01AudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 420);
    EXPECT_EQ (editor->getHeight(), 435);
}
